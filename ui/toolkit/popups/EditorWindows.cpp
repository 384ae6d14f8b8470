#include "ui/toolkit/popups/EditorWindows.h"

#include "ui/toolkit/popups/Popups.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Kelo::GUI::Helpers
{
namespace
{
/** Takes the one held at `held` out of `owners`; null when none holds it. */
template <typename Owned>
std::unique_ptr<Owned> takeOut (std::vector<std::unique_ptr<Owned>>& owners, const Owned& held)
{
    const auto found = std::find_if (owners.begin(), owners.end(), [&held] (const auto& o) { return o.get() == &held; });
    if (found == owners.end())
        return {};

    auto taken = std::move (*found);
    owners.erase (found);
    return taken;
}

/** Lies over the whole editor, above its other children, while a window of the editor shows:
    takes the editor's mouse input, and a press brings the window forward, as JUCE does for a
    component a modal one blocks. */
class InputCatcher final : public juce::Component
{
public:
    InputCatcher()
    {
        setAlwaysOnTop (true);
        setInterceptsMouseClicks (true, false);
        // The press moves the keyboard focus to the window, not into the blocked editor.
        setMouseClickGrabsKeyboardFocus (false);
    }

    void parentSizeChanged() override
    {
        if (auto* parent = getParentComponent())
            setBounds (parent->getLocalBounds());
    }

    void mouseDown (const juce::MouseEvent&) override
    {
        if (onAttempt)
            onAttempt();
    }

    // Taken here: the defaults pass them on to the editor.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void mouseMagnify (const juce::MouseEvent&, float) override {}

    std::function<void()> onAttempt;
};

/** The windows of one editor, or of none, and the catcher over that editor while they show. */
class WindowGroup final : private juce::ComponentListener,
                          private juce::FocusChangeListener
{
public:
    explicit WindowGroup (juce::Component* e) : editor (e)
    {
        if (editor == nullptr)
            return;

        catcher.onAttempt = [this] { bringForward(); };
        editor->addAndMakeVisible (catcher);
        catcher.setBounds (editor->getLocalBounds());
        editor->addComponentListener (this);
        juce::Desktop::getInstance().addFocusChangeListener (this);
    }

    ~WindowGroup() override
    {
        // The windows first, while the editor they block is still whole.
        windows.clear();

        if (editor != nullptr)
        {
            juce::Desktop::getInstance().removeFocusChangeListener (this);
            editor->removeComponentListener (this);
        }
    }

    bool belongsTo (const juce::Component* e) const { return editor == e; }
    bool isEmpty() const { return windows.empty(); }
    int size() const { return (int) windows.size(); }
    bool holds (const juce::Component& w) const
    {
        return std::any_of (windows.begin(), windows.end(), [&w] (const auto& held) { return held.get() == &w; });
    }

    juce::Component& add (std::unique_ptr<juce::Component> window)
    {
        windows.push_back (std::move (window));
        return *windows.back();
    }

    std::unique_ptr<juce::Component> take (juce::Component& window) { return takeOut (windows, window); }

    /** The window opened last comes to the front and takes the focus. */
    void bringForward()
    {
        if (! windows.empty() && windows.back()->isShowing())
            windows.back()->toFront (true);
    }

    /** Deletes the group (and its windows) when its editor goes. */
    std::function<void (WindowGroup&)> onEditorGone;

private:
    void componentBeingDeleted (juce::Component&) override
    {
        // An editor gone without closeWindowsOver: its windows go all the same.
        if (onEditorGone)
            onEditorGone (*this);
    }

    void globalFocusChanged (juce::Component* focused) override
    {
        // The keyboard focus came into the blocked editor (its window was clicked or activated):
        // the keys belong to the window above it.
        if (focused != nullptr && focused != &catcher && (focused == editor || editor->isParentOf (focused)))
            bringForward();
    }

    juce::Component* const editor;
    InputCatcher catcher;
    std::vector<std::unique_ptr<juce::Component>> windows;
};

/** Every window shown by showWindowOver, by editor, and the closed ones waiting to be deleted.
    Goes at JUCE's shutdown, before the desktop: what a posted deletion had not reached yet is
    deleted then, not after the plug-in's library is unloaded. */
class OpenWindows final : private juce::DeletedAtShutdown
{
public:
    ~OpenWindows() override
    {
        groups.clear();
        closed.clear();
        clearSingletonInstance();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (OpenWindows)

    juce::Component& show (std::unique_ptr<juce::Component> window, juce::Component* editor)
    {
        auto& w = groupOf (editor).add (std::move (window));
        w.setAlwaysOnTop (true); // above the host's window, which holds the editor it blocks
        if (! w.isOnDesktop())
            w.addToDesktop (0); // a top-level window is there already, with its own style
        w.setVisible (true);
        w.toFront (true);
        return w;
    }

    void close (juce::Component& window)
    {
        for (auto& group : groups)
        {
            if (! group->holds (window))
                continue;

            window.setVisible (false);
            closed.push_back (group->take (window));
            if (group->isEmpty())
                erase (*group);

            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&window)] {
                if (auto* self = getInstanceWithoutCreating(); self != nullptr && safe != nullptr)
                    self->deleteClosed (*safe);
            });
            return;
        }
    }

    void closeOver (juce::Component& editor)
    {
        // Taken out before they are deleted: a window going may close others.
        std::vector<std::unique_ptr<WindowGroup>> going;
        for (auto it = groups.begin(); it != groups.end();)
        {
            if ((*it)->belongsTo (&editor) || (*it)->belongsTo (nullptr))
            {
                going.push_back (std::move (*it));
                it = groups.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }

    int numOpen() const
    {
        int n = 0;
        for (auto& group : groups)
            n += group->size();
        return n;
    }

private:
    OpenWindows() = default;

    WindowGroup& groupOf (juce::Component* editor)
    {
        for (auto& group : groups)
            if (group->belongsTo (editor))
                return *group;

        groups.push_back (std::make_unique<WindowGroup> (editor));
        groups.back()->onEditorGone = [this] (WindowGroup& g) { erase (g); };
        return *groups.back();
    }

    // Taken out before it is deleted: a window going may close others.
    void erase (WindowGroup& group) { takeOut (groups, group); }
    void deleteClosed (juce::Component& window) { takeOut (closed, window); }

    std::vector<std::unique_ptr<WindowGroup>> groups;
    std::vector<std::unique_ptr<juce::Component>> closed;
};

JUCE_IMPLEMENT_SINGLETON (OpenWindows)
} // namespace

juce::Component& showWindowOver (std::unique_ptr<juce::Component> window, juce::Component* over)
{
    auto* editor = over != nullptr ? findPopupContainer (*over) : nullptr;
    if (editor == nullptr && over != nullptr)
        editor = over->getTopLevelComponent();

    return OpenWindows::getInstance()->show (std::move (window), editor);
}

void closeWindow (juce::Component& window)
{
    if (auto* open = OpenWindows::getInstanceWithoutCreating())
        open->close (window);
}

void closeWindowsOver (juce::Component& editor)
{
    if (auto* open = OpenWindows::getInstanceWithoutCreating())
        open->closeOver (editor);
}

int numOpenWindows()
{
    auto* open = OpenWindows::getInstanceWithoutCreating();
    return open != nullptr ? open->numOpen() : 0;
}
} // namespace Kelo::GUI::Helpers
