#pragma once

#include "core/events/Broadcaster.h"
#include "core/reflection/Reflector.h"
#include "frame/parameters/Parameter.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace Kelo::Undo
{
class UndoParam;
class RedoParam;

/** Begin, mark changed and end (with a name) edit transactions. The base does nothing: it is
    what components get outside an editor with undo. Message thread. */
class Interface
{
public:
    virtual ~Interface();

    virtual void beginTransaction() {}
    virtual void setChanged() {}
    virtual void endTransaction (const juce::String& name) { juce::ignoreUnused (name); }
    virtual void undo() {}
    virtual void redo() {}
    virtual std::unique_ptr<UndoParam> createUndoParam();
    virtual std::unique_ptr<RedoParam> createRedoParam();
    virtual bool canUndo() { return false; }
    virtual bool canRedo() { return false; }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (Interface)
};

/** What the manager snapshots: the whole state, reflected with the undo context. */
class State
{
public:
    virtual ~State() = default;
    virtual nlohmann::json toJson (ReflectorContext context) = 0;
    virtual void loadFromJson (const nlohmann::json& json, ReflectorContext context) = 0;
};

/** Whole-state undo: the outermost end of a changed transaction stores a named snapshot of the
    state and drops the redo tail; undo and redo load a stored snapshot back. */
class Manager : public Interface
{
public:
    /** The oldest steps are dropped beyond this, so a long session cannot exhaust memory. */
    static constexpr int maxEntries = 100;

    explicit Manager (State& state);

    void beginTransaction() override;
    void setChanged() override;
    void endTransaction (const juce::String& name) override;
    void undo() override;
    void redo() override;
    std::unique_ptr<UndoParam> createUndoParam() override;
    std::unique_ptr<RedoParam> createRedoParam() override;
    bool canUndo() override;
    bool canRedo() override;

    int getIndex() const { return index; }
    juce::StringArray getEntryNames() const;

    /** Notified after every stored snapshot, undo and redo. */
    Events::Broadcaster broadcaster;

private:
    struct Entry
    {
        juce::String name;
        nlohmann::json snapshot;
    };

    void load (int entry);

    static constexpr ReflectorContext context { 1, 3 };

    int index = 0;
    int nesting = 0;
    bool changed = false;
    std::vector<Entry> history;
    State& state;
};

/** A history button: reads 1 when the manager can take its step; any write takes it. */
class HistoryParam : public Parameters::Parameter
{
public:
    float getValue() override { return (manager.*canStep)() ? 1.0f : 0.0f; }
    void setValueNotifyingHost (float) override { (manager.*step)(); }

protected:
    HistoryParam (Interface& m, bool (Interface::*can)(), void (Interface::*take)())
        : manager (m), canStep (can), step (take)
    {
    }

private:
    Interface& manager;
    bool (Interface::*canStep)();
    void (Interface::*step)();
};

/** The undo button. */
class UndoParam : public HistoryParam
{
public:
    explicit UndoParam (Interface& m) : HistoryParam (m, &Interface::canUndo, &Interface::undo) {}
};

/** The redo button. */
class RedoParam : public HistoryParam
{
public:
    explicit RedoParam (Interface& m) : HistoryParam (m, &Interface::canRedo, &Interface::redo) {}
};

/** Mix-in of the component that owns an undo manager for the components below it. */
class Holder
{
public:
    virtual ~Holder() = default;
    virtual Interface& getUndoInterface() = 0;
};

/** The interface of the nearest Holder among the component's parents (the component itself is
    not asked), else the process-wide do-nothing interface. */
Interface& getInterface (const juce::Component& component);

/** One transaction held by a component for the length of a gesture. It ends when end is
    called or, at the latest, when it is destroyed, so a component that dies mid-gesture cannot
    leave the manager's transaction open and block every later step. */
class Transaction
{
public:
    Transaction (Interface& target, const juce::String& name);
    ~Transaction();

    Transaction (const Transaction&) = delete;
    Transaction& operator= (const Transaction&) = delete;

    void setChanged();
    void end();
    bool isOpen() const { return open; }

private:
    juce::WeakReference<Interface> target;
    juce::String name;
    bool open = true;
};

} // namespace Kelo::Undo
