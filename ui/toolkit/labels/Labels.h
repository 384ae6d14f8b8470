#pragma once

#include "core/events/SharedTimer.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "ui/toolkit/popups/Popups.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

// Message thread only. Parameters and watched strings may change elsewhere; labels learn of
// it through their 10 ms polls.

namespace Kelo::GUI
{
class TypedEntryFocus;

/** Draws one line of text whose height is relativeHeight times the reference height
    (Utils::getReferenceBounds), centred vertically in the component, justified across its
    width and clipped at its sides (never shortened). Leaves that font set on g. */
void drawRelativeText (juce::Graphics& g, const juce::String& text, const juce::Component& component,
                       juce::Justification justification, float relativeHeight);

/** The height drawRelativeText gives text of that relative height in the component. */
float getRelativeTextHeight (const juce::Component& component, float relativeHeight);

/** drawRelativeText with the text's height in pixels. */
void drawTextLine (juce::Graphics& g, const juce::String& text, const juce::Component& component,
                   juce::Justification justification, float height);

/** The widest of some texts in a font, measured once, and the height at which it fits a width:
    text widths grow in step with the height. */
class TextFit
{
public:
    TextFit (const juce::Font& font, const juce::StringArray& texts);

    /** The greatest height, at most maxHeight, at which each of the texts is no wider than width. */
    float getHeightFor (float width, float maxHeight) const;

    /** The same texts and one more. */
    TextFit with (const juce::String& text) const;

    juce::Font font;

private:
    static constexpr float referenceHeight = 100.0f;
    float widest = 0.0f; // at the reference height
};

/** A label whose text size follows the window. Paints unclipped; takes clicks unless its
    owner turns them off. */
class CustomLabel : public juce::Component
{
public:
    using TextFunc = std::function<juce::String (const juce::String&)>;

    explicit CustomLabel (const juce::String& text = {});

    static TextFunc getDefaultTextFunc();

    /** Stores text, derives displayText through textFunc and repaints. */
    void setText (const juce::String& newText);

    void paint (juce::Graphics& g) override;

    /** The height in pixels the text is drawn at: relativeHeight of the reference height. */
    virtual float getTextHeight();

    juce::Colour colour { juce::Colours::white };
    juce::Font font;
    juce::Justification justification { juce::Justification::centred };
    juce::String text;
    juce::String displayText;
    float relativeHeight = 0.03f;
    TextFunc textFunc = getDefaultTextFunc();
};

/** A label that shows a string owned elsewhere (which must outlive it). */
class DynamicLabel : public CustomLabel
{
public:
    explicit DynamicLabel (const juce::String& watched);

private:
    const juce::String* watched;
    std::unique_ptr<Events::ValueListenerDetails::Base> textListener;
};

/** Clears a component's look-and-feel before the component or the controller goes, so the
    shared look can be deleted at shutdown. */
class LnFController : public juce::ComponentListener
{
public:
    explicit LnFController (juce::Component& guarded);
    ~LnFController() override;

    void componentBeingDeleted (juce::Component& c) override;

private:
    void release();

    juce::Component* component;
};

/** The process-wide look of text editors: JUCE's, with a white caret. */
class StringEditorLnF : public juce::LookAndFeel_V4
{
public:
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    static StringEditorLnF& get();
};

/** The text editor a label opens: white centred text in the label's font, no background. */
class StringEditor : public juce::TextEditor
{
public:
    explicit StringEditor (const juce::Font& font);

    virtual juce::Colour getTextColour() { return textColour; }

    /** Sizes the font to the box from now on: at most maxHeight high, and no higher than lets
        each of the texts fit measured (in this editor's font), and the text typed so far, show
        whole with the caret at either end. Fitted again whenever the box or its text changes. */
    void fitFontToBox (float maxHeight, const TextFit& fit);

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void insertTextAtCaret (const juce::String& text) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    /** Whether JUCE last told the editor that it gained the focus rather than lost it: JUCE can
        move the focus elsewhere without telling (see TypedEntryFocus). */
    bool toldFocused() const { return told; }

    juce::Colour textColour { juce::Colours::white };

private:
    void fitFont();

    LnFController controller { *this };
    bool told = false;
    juce::Font baseFont;
    float maxFontHeight = 0.0f;
    std::optional<TextFit> rangeFit; // none: the font stays as given
};

namespace Labels
{
/** Shows a parameter's value text and lets the user type a new value. */
class ParamValue : public CustomLabel
{
public:
    explicit ParamValue (const Parameters::Connector& connector);
    ~ParamValue() override;

    /** Opens a text editor over the label (replacing one already open). Return, Escape and
        focus loss (a click elsewhere) all apply the typed text through the parameter's
        setFromText and close the editor. */
    void showTextEditor();

    bool isEditorOpen() const { return editorHolder.comp != nullptr; }
    juce::TextEditor* getEditor() const { return dynamic_cast<juce::TextEditor*> (editorHolder.comp.get()); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** With fitMargin set, no higher than lets the widest of getEntryTexts fit. */
    float getTextHeight() override;

    /** From 0 up: the text shrinks, as little as it must and alike for every value, so that the
        widest text of the range (getEntryTexts) fits the label's width less this fraction of it
        at either side. Below 0 (the default) the text keeps its relative height. */
    float fitMargin = -1.0f;

    std::function<std::unique_ptr<juce::TextEditor>()> createEditorFunc;
    CallbackFunc onEditorClosed;
    CallbackFunc onEditorShown;
    std::function<juce::String (float)> getTextFunc;
    /** The texts the editor must show whole as it opens, at the label's text height or below:
        by default the parameter's texts over its range. */
    std::function<juce::StringArray()> getEntryTexts;
    OptionalComp editorHolder;
    Parameters::Connector connector;

private:
    /** Applies the open editor's text and closes it. */
    void commit (juce::TextEditor* editor);

    std::unique_ptr<Parameters::Listener> listener;
    /** The range's texts measured in the label's font: once, not at every paint of a drag or
        every opening of the editor. */
    const TextFit& getRangeFit();

    std::unique_ptr<TypedEntryFocus> entryFocus;
    std::optional<TextFit> rangeFit;
};
} // namespace Labels

} // namespace Kelo::GUI
