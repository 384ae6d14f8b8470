/*
 * Hosts the plug-in editors. ContentView wraps an AudioProcessorEditor and keeps its own size
 * equal to the editor's. Window and GenericDebugWindow show such a view in a desktop window,
 * collapsing any tree of groups in JUCE's generic editor. Editor sizes itself from the state's
 * screen: it installs a constrainer from the screen's limits and aspect ratio, listens to
 * screen.dimensions, and writes its own size back to them after every resize.
 */
#include "frame/processor/Editor.h"

#include "core/resources/DevMode.h"

#include <algorithm>
#include <cmath>

namespace Kelo::Audio::Plugin
{
ContentView::ContentView (juce::AudioProcessor& p, std::unique_ptr<juce::AudioProcessorEditor> c)
    : processor (p), content (std::move (c))
{
    if (content == nullptr)
        return;

    addAndMakeVisible (*content);
    content->addComponentListener (this);
    // The view takes the editor's size. From then on the listener follows the editor, and
    // resized() keeps the editor filling the view.
    setSize (content->getWidth(), content->getHeight());
}

ContentView::~ContentView()
{
    if (content == nullptr)
        return;

    content->removeComponentListener (this);
    // The processor is told the editor is going before the editor is destroyed, and only after the
    // listener has been removed.
    processor.editorBeingDeleted (content.get());
    content.reset();
}

void ContentView::resized()
{
    if (content != nullptr)
        content->setBounds (0, 0, getWidth(), getHeight());
}

void ContentView::componentMovedOrResized (juce::Component& c, bool, bool)
{
    // A resize of the content resizes the view to the same size.
    setSize (c.getWidth(), c.getHeight());
}

//==============================================================================
Window::Window (const juce::String& title, juce::AudioProcessor& processor,
                std::unique_ptr<juce::AudioProcessorEditor> content)
    : juce::DocumentWindow (title, juce::Colours::white, juce::DocumentWindow::allButtons, true),
      view (processor, std::move (content))
{
    setResizeLimits (128, 128, 32768, 32768);
}

Window::~Window()
{
    // The view is a member set as non-owned content, so the window must drop its pointer to it
    // before the member is destroyed.
    clearContentComponent();
}

void Window::closeButtonPressed()
{
    // Runs the callback later, outside the button handler. The callback is captured by value, so
    // it stays alive even if the window is deleted by then.
    juce::MessageManager::callAsync ([f = onClose] { f(); });
}

//==============================================================================
juce::TreeView* findTreeView (juce::Component& component)
{
    // Searches depth-first in child order and returns the first TreeView it finds, or null if
    // there is none.
    for (auto* child : component.getChildren())
    {
        if (auto* tree = dynamic_cast<juce::TreeView*> (child))
            return tree;

        if (auto* found = findTreeView (*child))
            return found;
    }

    return nullptr;
}

void GenericDebugWindow::open (juce::AudioProcessor& processor)
{
    auto content = std::make_unique<juce::GenericAudioProcessorEditor> (processor);

    // The generic editor then opens with its parameter groups collapsed.
    if (auto* tree = findTreeView (*content); tree != nullptr && tree->areItemsOpenByDefault())
        tree->setDefaultOpenness (false);

    window = std::make_unique<GenericWindow> (processor.getName(), processor, std::move (content));
    window->setContentNonOwned (&window->view, true);
    window->setVisible (true);
}

//==============================================================================
Editor::Editor (ProcessorBase& p) : juce::AudioProcessorEditor (p), processor (p), state (p.getState())
{
    addComponentListener (this);

    if (state != nullptr && state->screen != nullptr)
    {
        auto& screen = *state->screen;

        if (screen.hasResizeLimits())
        {
            if (screen.keepsAspectRatio())
            {
                const auto d = screen.getDefaultSize();
                // A default size of 800 x 600 fixes the ratio at 1.333. A height of 0 gives 0,
                // which leaves the ratio unfixed.
                constrainer.setFixedAspectRatio (d.height > 0 ? std::max (0.0, (double) d.width / (double) d.height) : 0.0);
            }

            const auto minimum = screen.getMinimumSize();
            const auto maximum = screen.getMaximumSize();
            // JUCE's own default maximum stands for "no maximum".
            int maxWidth = 0x3fffffff, maxHeight = 0x3fffffff;

            // A maximum with a non-positive side stays unlimited. Otherwise it is raised to at
            // least the minimum, so a minimum width of 400 with a maximum of 300 gives 400.
            if (maximum.width > 0 && maximum.height > 0)
            {
                maxWidth = std::max (maximum.width, minimum.width);
                maxHeight = std::max (maximum.height, minimum.height);
            }

            constrainer.setSizeLimits (minimum.width, minimum.height, maxWidth, maxHeight);
            setConstrainer (&constrainer);
        }

        // Only a state with a screen gets an undo manager over it; otherwise a plain
        // Undo::Interface is used.
        undo = std::make_unique<Undo::Manager> (*state);
        setResizable (screen.isResizable(), screen.isResizable());

        // Any change to screen.dimensions, including one made from the state, resizes the editor.
        screenListener = Events::createValueListener (screen.dimensions, CallbackFunc ([this] { applyScreenSize(); }));

        if (! screen.usesDefaultCorner())
        {
            cornerLookAndFeel = std::make_unique<CornerLnF>();
            setLookAndFeel (cornerLookAndFeel.get());
        }
    }
    else
    {
        undo = std::make_unique<Undo::Interface>();
    }

    // Asked on every opening, so a developer can switch it on without restarting the host.
    if (DevMode::fileExists ("Generic.txt"))
        debugWindow.open (processor);
}

Editor::~Editor()
{
    removeComponentListener (this);
    debugWindow.window.reset();
    // The look-and-feel is detached before the corner one is destroyed, so the component never
    // refers to a deleted LookAndFeel.
    setLookAndFeel (nullptr);
    cornerLookAndFeel.reset();
    undo.reset();
    screenListener.reset();
}

void Editor::applyScreenSize()
{
    if (state == nullptr || state->screen == nullptr)
        return;

    auto& screen = *state->screen;
    auto size = screen.dimensions;

    // A stored size of, say, 0 x 0 is replaced by the default size and written back to the screen.
    if (size.width <= 0 || size.height <= 0)
    {
        size = screen.getDefaultSize();
        screen.dimensions = size;
    }

    setSize (size.width, size.height);
}

void Editor::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized)
        return;

    // A host may resize without asking the constrainer: bring the size back inside the rules.
    if (getConstrainer() == &constrainer)
        constrainer.setBoundsForComponent (this, getBounds(), false, false, false, false);

    // The size after constraining is the one stored, so the state keeps the size that was actually
    // shown.
    if (state != nullptr && state->screen != nullptr)
        state->screen->dimensions = { getWidth(), getHeight() };
}

void Editor::componentVisibilityChanged (juce::Component&)
{
    applyScreenSize();
}

void Editor::paint (juce::Graphics& g)
{
    if (state != nullptr && state->screen != nullptr)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        // Differences below about 1.2e-7 count as equal, so repaints do not keep setting the same
        // scale.
        if (std::abs (scale - state->screen->getPixelScale()) >= 1.1920929e-7f)
            state->screen->setPixelScale (scale);
    }

    g.fillAll (juce::Colours::black);
}

void Editor::placeContent (juce::Component& content)
{
    // The content always fills the whole editor.
    content.setBounds (getLocalBounds());
}

} // namespace Kelo::Audio::Plugin
