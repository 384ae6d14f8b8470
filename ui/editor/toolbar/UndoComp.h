#pragma once

#include "frame/undo/Undo.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Message thread only.

namespace Kelo::GUI
{
/** A slot for a widget that works on the nearest undo holder above it (Content is built from
    that holder's Undo::Interface). The widget is built afresh whenever the chain of parents
    leads to another holder, so it always steps the history of the editor it sits in; with no
    holder above the slot is empty, so no widget outlives the history it points at. */
template <typename Content>
class UndoComp : public juce::Component
{
public:
    UndoComp()
    {
        setInterceptsMouseClicks (false, true);
        addAndMakeVisible (holder);
    }

    ~UndoComp() override
    {
        // The widget first: it points at the holder's history, not at this slot.
        holder.comp.reset();
    }

    void parentHierarchyChanged() override
    {
        Undo::Holder* found = nullptr;
        for (auto* p = getParentComponent(); p != nullptr && found == nullptr; p = p->getParentComponent())
            found = dynamic_cast<Undo::Holder*> (p);

        if (found == nullptr)
        {
            if (holder.comp != nullptr)
                holder.setComp (nullptr);
            builtFor = nullptr;
            return;
        }

        // Every ancestor added while an editor is built calls this again: a widget made for
        // the same holder would be the same widget.
        if (found == builtFor && holder.comp != nullptr)
            return;

        holder.setComp (std::make_unique<Content> (found->getUndoInterface()));
        builtFor = found;
    }

    void resized() override
    {
        if (holder.getParentComponent() != nullptr)
            fillArea (holder, getLocalBounds().toFloat());
    }

    /** The widget, or null while the slot is empty. */
    Content* getContent() const { return dynamic_cast<Content*> (holder.comp.get()); }

    OptionalComp holder;

private:
    /** The holder the widget was made for; it cannot go while the widget is below it. */
    Undo::Holder* builtFor = nullptr;
};

} // namespace Kelo::GUI
