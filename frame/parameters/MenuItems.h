#pragma once

#include "core/CallbackFunc.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace Kelo::MenuItems
{
/** One entry of a menu tree, as parameters describe their choices. A value type: copies
    copy the children too. */
struct Item
{
    enum Type : int { entry = 0, subMenu = 1, separator = 2 };

    int type = entry;
    juce::String text;
    std::vector<Item> children;
    std::function<bool()> isSelected = [] { return false; };
    std::function<bool()> isEnabled = [] { return true; };
    CallbackFunc action;
    /** When true, choosing the entry records one undo step named by text. */
    bool undoable = false;
};

} // namespace Kelo::MenuItems
