/*
 * Keeps whole-state undo as named JSON snapshots, starting from "Init". Transactions nest, and
 * only the outermost endTransaction stores a snapshot, only when setChanged was called inside it.
 * Undo and redo move the index and load that snapshot. Components reach the manager through the
 * nearest Holder parent.
 */
#include "frame/undo/Undo.h"

namespace Kelo::Undo
{
Interface::~Interface() = default;

std::unique_ptr<UndoParam> Interface::createUndoParam() { return {}; }
std::unique_ptr<RedoParam> Interface::createRedoParam() { return {}; }

//==============================================================================
Manager::Manager (State& s) : state (s)
{
    history.push_back ({ "Init", state.toJson (context) });
}

void Manager::beginTransaction()
{
    ++nesting;
}

void Manager::setChanged()
{
    changed = true;
}

void Manager::endTransaction (const juce::String& name)
{
    // Post-decrement: with nesting 2 the test sees 2 and leaves 1, while an end without a begin
    // sees 0 and falls through, and the reset below keeps nesting from staying negative.
    if (nesting-- > 1)
        return; // an inner transaction closed

    nesting = 0;

    if (! changed)
        return;

    // After undoing from index 3 to 1, a new step replaces entries 2 and 3.
    history.resize ((size_t) index + 1); // drops the redo tail
    history.push_back ({ name, state.toJson (context) });

    // With 101 entries the oldest is erased, so canUndo stops at the oldest kept snapshot.
    if ((int) history.size() > maxEntries)
        history.erase (history.begin(), history.begin() + ((int) history.size() - maxEntries));

    index = (int) history.size() - 1;
    changed = false;
    broadcaster.notify();
}

void Manager::load (int entry)
{
    index = entry;
    state.loadFromJson (history[(size_t) index].snapshot, context);
    broadcaster.notify();
}

void Manager::undo()
{
    if (canUndo())
        load (index - 1);
}

void Manager::redo()
{
    if (canRedo())
        load (index + 1);
}

std::unique_ptr<UndoParam> Manager::createUndoParam() { return std::make_unique<UndoParam> (*this); }
std::unique_ptr<RedoParam> Manager::createRedoParam() { return std::make_unique<RedoParam> (*this); }

bool Manager::canUndo() { return index > 0; }
bool Manager::canRedo() { return index < (int) history.size() - 1; }

juce::StringArray Manager::getEntryNames() const
{
    juce::StringArray names;
    for (auto& e : history)
        names.add (e.name);
    return names;
}

//==============================================================================
Interface& getInterface (const juce::Component& component)
{
    for (auto* p = component.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* holder = dynamic_cast<Holder*> (p))
            return holder->getUndoInterface();

    // Lives until process exit.
    static Interface doNothing;
    return doNothing;
}

//==============================================================================
Transaction::Transaction (Interface& t, const juce::String& n) : target (&t), name (n)
{
    t.beginTransaction();
}

Transaction::~Transaction()
{
    end();
}

void Transaction::setChanged()
{
    if (open && target != nullptr)
        target->setChanged();
}

void Transaction::end()
{
    if (! open)
        return;

    // Cleared before calling the target, so a second end or the destructor never closes the
    // manager's transaction twice.
    open = false;

    if (target != nullptr)
        target->endTransaction (name);
}

} // namespace Kelo::Undo
