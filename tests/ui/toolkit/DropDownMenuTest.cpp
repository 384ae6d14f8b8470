/*
 * Tests how menu item trees become JUCE popup menus and how drop-down buttons open and close them.
 * Local helpers build items, flatten a built menu into text lines, and run an entry's action by
 * its text. The first tests build menus directly through DropDownMenu::addToMenu and check the
 * state the menu captured, the undo steps it records and the parameter writes it makes. The
 * DropDownHolder tests open real menus and pump the message loop so that JUCE's queued reports of
 * a closed menu can arrive.
 */
#include "ToolkitTestSupport.h"

#include "ui/toolkit/menus/DropDownMenu.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI;

namespace
{
using Item = MenuItems::Item;

// The selected and enabled flags are captured by value, so the item always reports them as they
// were when it was made; a test that needs a changing state replaces isSelected afterwards.
Item entry (const juce::String& text, bool selected, bool enabled, std::function<void()> action = {}, bool undoable = false)
{
    Item i;
    i.type = Item::entry;
    i.text = text;
    i.isSelected = [selected] { return selected; };
    i.isEnabled = [enabled] { return enabled; };
    // An empty function is not assigned, so the item keeps the action it was made with.
    if (action)
        i.action = action;
    i.undoable = undoable;
    return i;
}

Item separator()
{
    Item i;
    i.type = Item::separator;
    return i;
}

Item subMenu (const juce::String& text, std::vector<Item> children)
{
    Item i;
    i.type = Item::subMenu;
    i.text = text;
    i.children = std::move (children);
    return i;
}

/** One line per entry of a JUCE menu: "-" for a separator, ">" for a sub-menu, then the text,
    "[x]" when ticked and "(off)" when disabled; sub-menus indented. */
void describe (const juce::PopupMenu& menu, juce::StringArray& out, const juce::String& indent = {})
{
    // This iterator does not descend into sub-menus; the recursion below does, with two more
    // spaces of indent per level.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            out.add (indent + "-");
            continue;
        }
        // For example, the ticked and enabled "Four" inside "More" becomes "  Four [x]", and the
        // disabled "Two" becomes "Two (off)".
        out.add (indent + (item.subMenu != nullptr ? "> " : "") + item.text + (item.isTicked ? " [x]" : "")
                 + (item.isEnabled ? "" : " (off)"));
        if (item.subMenu != nullptr)
            describe (*item.subMenu, out, indent + "  ");
    }
}

void choose (const juce::PopupMenu& menu, const juce::String& text)
{
    // The second argument makes the search reach into sub-menus. Items without an action, such as
    // sub-menu headers, are skipped. The first match runs; FAIL records a failure only when
    // nothing matched.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text && it.getItem().action)
            return it.getItem().action();
    FAIL() << "no entry " << text;
}
} // namespace

TEST (DropDownMenus, ATreeBecomesAJuceMenuWithItsStateAtBuildTime)
{
    bool ticked = true;
    Item root = subMenu ("root", {
        entry ("One", true, true),
        separator(),
        entry ("Two", false, false),
        subMenu ("More", { entry ("Three", false, true), entry ("Four", true, true) }),
    });
    // "One" now reads a variable that is flipped after the build, so the "[x]" in the result shows
    // the tick was taken at build time.
    root.children[0].isSelected = [&] { return ticked; };

    juce::Component owner;
    juce::PopupMenu menu;
    for (auto& child : root.children)
        DropDownMenu::addToMenu (child, menu, owner);
    ticked = false; // an open menu does not change

    juce::StringArray lines;
    describe (menu, lines);
    EXPECT_EQ (lines.joinIntoString ("|"), "One [x]|-|Two (off)|> More|  Three|  Four [x]");
}

TEST (DropDownMenus, UndoableEntriesMakeOneNamedStep)
{
    TK::FakeEditor editor;
    juce::Component owner;
    editor.addAndMakeVisible (owner);
    int runs = 0;

    juce::PopupMenu menu;
    // Both actions run, but only the undoable one is recorded as a step, named by its text.
    DropDownMenu::addToMenu (entry ("Quantize", false, true, [&] { ++runs; }, true), menu, owner);
    DropDownMenu::addToMenu (entry ("Plain", false, true, [&] { ++runs; }, false), menu, owner);

    choose (menu, "Quantize");
    choose (menu, "Plain");
    EXPECT_EQ (runs, 2);
    EXPECT_EQ (editor.undo.steps, juce::StringArray ("Quantize"));
}

TEST (DropDownMenus, AnActionAfterItsComponentIsGoneStillRunsWithoutAStep)
{
    TK::FakeEditor editor;
    auto owner = std::make_unique<juce::Component>();
    editor.addAndMakeVisible (*owner);
    int runs = 0;
    // The function holds only a Ref to the owner. Once the owner is deleted, it still runs the
    // action but records no undo step.
    auto func = DropDownMenu::getFuncFor (entry ("Paste", false, true, [&] { ++runs; }, true), Ref (*owner));

    owner.reset();
    func();
    EXPECT_EQ (runs, 1);
    EXPECT_TRUE (editor.undo.steps.isEmpty());
}

TEST (DropDownMenus, AParameterMenuSetsTheChosenChoice)
{
    juce::AudioParameterChoice mode ({ "Mode", 1 }, "Mode", { "Sync", "Free", "Loop" }, 0);
    Parameters::Connector connector (mode);
    juce::Component owner;
    juce::PopupMenu menu;
    for (auto& child : connector.getMenuChoices().children)
        DropDownMenu::addToMenu (child, menu, owner);

    juce::StringArray lines;
    describe (menu, lines);
    EXPECT_EQ (lines.joinIntoString ("|"), "Loop|Free|Sync [x]"); // the frame lists choices last first
    choose (menu, "Loop");
    // Index 2 is "Loop" in the parameter's own order, even though the menu lists it first.
    EXPECT_EQ (mode.getIndex(), 2);
}

TEST (DropDownMenus, AddMenuItemMakesAPlainEntryWithAShortcutText)
{
    juce::PopupMenu menu;
    int runs = 0;
    addMenuItem (menu, "Copy", [&] { ++runs; }, "C");
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    const auto& item = it.getItem();
    EXPECT_EQ (item.itemID, -1);
    EXPECT_TRUE (item.isEnabled);
    EXPECT_FALSE (item.isTicked);
    EXPECT_EQ (item.shortcutKeyDescription, "C");
    item.action();
    EXPECT_EQ (runs, 1);
}

/** A drop-down button over a choice parameter, inside a popup container. */
struct ButtonInEditor
{
    ButtonInEditor()
    {
        editor.addAndMakeVisible (button);
        button.setBounds (10, 10, 50, 20);
    }

    // The point (5, 5) lies inside the button's 50 x 20 bounds.
    void press() { button.mouseDown (TK::makeMouseEvent (button, { 5.0f, 5.0f })); }

    TK::FakeEditor editor;
    juce::AudioParameterChoice mode { { "Mode", 1 }, "Mode", { "Sync", "Free" }, 0 };
    // Members are built in declaration order, so mode exists before the button's connector is made
    // from it.
    DropDownMenu::Button button { Parameters::Connector { mode } };
};

// Shows real menus: runs under Xvfb.
TEST (DropDownHolder, ASecondPressClosesTheMenuAndAThirdOpensItAgain)
{
    ButtonInEditor in;
    auto& button = in.button;
    auto& mode = in.mode;

    in.press();
    EXPECT_TRUE (button.holder.isShowing);
    in.press();
    EXPECT_FALSE (button.holder.isShowing);
    // Lets the queued report of the closed menu arrive before the third press.
    TK::runMessageLoopFor (20);
    in.press();
    EXPECT_TRUE (button.holder.isShowing);

    // Dismissed without a choice: the holder is idle again and nothing was chosen.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return ! button.holder.isShowing; }));
    EXPECT_EQ (mode.getIndex(), 0);
}

TEST (DropDownHolder, APressHandledBeforeJuceReportsTheMenuClosedOpensItAgain)
{
    ButtonInEditor in;
    auto& button = in.button;

    juce::PopupMenu menu;
    addMenuItem (menu, "Entry", [] {});

    int done = 0;
    for (int opening = 1; opening <= 3; ++opening)
    {
        SCOPED_TRACE (opening);
        // Each pass opens one menu through show and a second one through a press. The done counter
        // tracks only the callback given here.
        button.holder.show (menu, [&] { ++done; });
        ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "no menu opened";

        // Closed by a key or a click elsewhere (no button held), and the next press handled
        // before JUCE's report of the closing, which comes through the message queue.
        juce::PopupMenu::dismissAllActiveMenus();
        in.press();
        EXPECT_TRUE (button.holder.isShowing);
        EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the press opened no menu";

        // The first menu's late report leaves the second one open.
        TK::runMessageLoopFor (20);
        EXPECT_TRUE (button.holder.isShowing);
        ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the second menu went with the first one's report";

        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return ! button.holder.isShowing; }));
    }
    // Three means the callback passed to show ran once in each pass, and it never ran for the
    // menus opened by presses.
    EXPECT_EQ (done, 3);
    EXPECT_EQ (in.mode.getIndex(), 0);
}

TEST (DropDownHolder, DismissingRunsOnDoneAndADeadHolderIsNotTouched)
{
    TK::FakeEditor editor;
    juce::Component owner;
    editor.addAndMakeVisible (owner);
    juce::PopupMenu menu;
    addMenuItem (menu, "Entry", [] {});

    int done = 0;
    const int childrenBefore = editor.getNumChildComponents();
    // The menu window is added as a child of the editor, which is why the child count grows by
    // one.
    DropDownMenu::Helpers::show (Ref (owner), menu, [&] { ++done; });
    // The menu opens inside the container, in the container's menu look.
    ASSERT_EQ (editor.getNumChildComponents(), childrenBefore + 1);
    auto* window = editor.getChildComponent (childrenBefore);
    EXPECT_EQ (&window->getLookAndFeel(), &editor.popupLook);
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return done == 1; }));

    int holderDone = 0;
    {
        // The holder is destroyed while its menu is still open. After the menu is dismissed, its
        // callback must not run, so holderDone stays 0.
        DropDownMenu::Holder holder (owner);
        holder.show (menu, [&] { ++holderDone; });
    }
    juce::PopupMenu::dismissAllActiveMenus();
    TK::runMessageLoopFor (50);
    EXPECT_EQ (holderDone, 0);
}
