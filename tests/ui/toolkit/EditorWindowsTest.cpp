// Windows of their own that an editor opens (the warning box): they block the editor while they
// show, and go with it, at once, whenever it closes. Real windows on the X display (Xvfb).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

// Before Xlib's macros (None), which clash with Google Test's names.
#include <gtest/gtest.h>

#include "ToolkitTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/popups/EditorWindows.h"

using namespace Kelo;
using namespace Kelo::GUI;

namespace
{
/** A window of its own that says when it is deleted. */
class OwnWindow : public juce::Component
{
public:
    explicit OwnWindow (bool& deletedFlag) : deleted (deletedFlag) { setSize (120, 80); }
    ~OwnWindow() override { deleted = true; }

private:
    bool& deleted;
};

/** An editor with one control under its middle. */
struct BlockableEditor
{
    BlockableEditor()
    {
        editor.addAndMakeVisible (control);
        control.setBounds (editor.getLocalBounds().reduced (50));
    }

    /** What a click in the editor's middle reaches. */
    juce::Component* atMiddle() { return editor.getComponentAt (editor.getLocalBounds().getCentre()); }

    TK::FakeEditor editor { 300, 200 };
    juce::Component control;
};

class EditorWindows : public testing::Test
{
protected:
    // JUCE's windows ask for window-manager properties that a bare X server does not know, and
    // Xlib's default handler ends the process on the server's refusal.
    void SetUp() override { previousHandler = juce::X11Symbols::getInstance()->xSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; }); }
    void TearDown() override { juce::X11Symbols::getInstance()->xSetErrorHandler (previousHandler); }

    juce::Component& show (bool& deleted, juce::Component* over)
    {
        return Helpers::showWindowOver (std::make_unique<OwnWindow> (deleted), over);
    }

    ~EditorWindows() override
    {
        for (auto* e : { &first.editor, &second.editor })
            Helpers::closeWindowsOver (*e);
    }

    BlockableEditor first, second;
    XErrorHandler previousHandler = nullptr;
};

TEST_F (EditorWindows, AWindowBlocksItsEditorsInputUntilItClosesAndIsDeletedFromTheMessageLoop)
{
    bool deleted = false;
    // Shown for a control deep inside the editor: it is the editor it blocks.
    auto& window = show (deleted, &first.control);
    juce::Component::SafePointer<juce::Component> safe (&window);

    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isAlwaysOnTop());
    EXPECT_NE (first.atMiddle(), &first.control) << "a click still reaches the editor under the window";
    EXPECT_EQ (second.atMiddle(), &second.control) << "another editor is blocked too";
    EXPECT_EQ (Helpers::numOpenWindows(), 1);

    // Closed from its own button: hidden and the editor free again at once, deleted afterwards.
    Helpers::closeWindow (window);
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (first.atMiddle(), &first.control);
    EXPECT_EQ (Helpers::numOpenWindows(), 0);
    EXPECT_FALSE (deleted);

    EXPECT_TRUE (TK::runMessageLoopUntil ([&] { return deleted; }));
    EXPECT_EQ (safe.getComponent(), nullptr);
}

TEST_F (EditorWindows, ClosingAnEditorDeletesItsWindowsAndThoseOfNoEditorAtOnceAndLeavesOtherEditorsAlone)
{
    bool firstsDeleted = false, secondsDeleted = false, nobodysDeleted = false;
    show (firstsDeleted, &first.editor);
    show (secondsDeleted, &second.editor);
    show (nobodysDeleted, nullptr);
    ASSERT_EQ (Helpers::numOpenWindows(), 3);

    Helpers::closeWindowsOver (first.editor);
    EXPECT_TRUE (firstsDeleted);
    EXPECT_TRUE (nobodysDeleted);
    EXPECT_FALSE (secondsDeleted);
    EXPECT_EQ (first.atMiddle(), &first.control);
    EXPECT_NE (second.atMiddle(), &second.control);
    EXPECT_EQ (Helpers::numOpenWindows(), 1);

    // Nothing of them is left for the message loop to touch.
    TK::runMessageLoopFor (50);
    EXPECT_EQ (Helpers::numOpenWindows(), 1);
}

TEST_F (EditorWindows, AnEditorDeletedWithoutClosingItsWindowsTakesThemAlong)
{
    bool deleted = false, closedOne = false;
    auto editor = std::make_unique<TK::FakeEditor> (200, 200);
    show (deleted, editor.get());
    Helpers::closeWindow (show (closedOne, editor.get()));

    editor.reset();
    EXPECT_TRUE (deleted);
    EXPECT_EQ (Helpers::numOpenWindows(), 0);
    EXPECT_TRUE (TK::runMessageLoopUntil ([&] { return closedOne; }));
}

TEST_F (EditorWindows, TheWarningBoxBlocksTheEditorWithoutBeingModalAndItsOKButtonClosesIt)
{
    Helpers::showWarning ("The preset was not saved.", &first.control);
    ASSERT_EQ (Helpers::numOpenWindows(), 1);

    juce::AlertWindow* box = nullptr;
    for (int i = 0; box == nullptr && i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)); alert != nullptr && alert->isVisible())
            box = alert;
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Warning");
    EXPECT_FALSE (box->isCurrentlyModal()) << "a modal box keeps JUCE's VST 2 editor alive when the host closes it";
    EXPECT_NE (first.atMiddle(), &first.control);

    juce::TextButton* ok = nullptr;
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            ok = button;
    ASSERT_NE (ok, nullptr);
    EXPECT_EQ (ok->getButtonText(), "OK");

    // Laid out as the look-and-feel lays out its own box for the same message (JUCE's look makes
    // it larger than AlertWindow's own layout and moves the button down).
    const std::unique_ptr<juce::AlertWindow> juces (box->getLookAndFeel().createAlertWindow (
        "Warning", "The preset was not saved.", "OK", {}, {}, juce::MessageBoxIconType::WarningIcon, 1, nullptr));
    EXPECT_EQ (box->getBounds().toString(), juces->getBounds().toString());
    for (auto* child : juces->getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            EXPECT_EQ (ok->getBounds().toString(), button->getBounds().toString());
        }
    }

    juce::Component::SafePointer<juce::Component> safe (box);
    ok->triggerClick();
    EXPECT_TRUE (TK::runMessageLoopUntil ([&] { return safe == nullptr; }));
    EXPECT_EQ (Helpers::numOpenWindows(), 0);
    EXPECT_EQ (first.atMiddle(), &first.control);
}
} // namespace
