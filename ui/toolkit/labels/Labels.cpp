#include "ui/toolkit/labels/Labels.h"

#include "core/Singleton.h"
#include "ui/toolkit/fonts/StaticFontMap.h"
#include "ui/toolkit/labels/TypedEntryFocus.h"
#include "ui/toolkit/widgets/Widget.h"

#include <cmath>

namespace Kelo::GUI
{
float getRelativeTextHeight (const juce::Component& component, float relativeHeight)
{
    const float height = (float) Utils::getReferenceBounds (component).getHeight() * relativeHeight;
    return std::isfinite (height) && height > 0.0f ? height : 0.0f;
}

void drawRelativeText (juce::Graphics& g, const juce::String& text, const juce::Component& component,
                       juce::Justification justification, float relativeHeight)
{
    drawTextLine (g, text, component, justification, getRelativeTextHeight (component, relativeHeight));
}

void drawTextLine (juce::Graphics& g, const juce::String& text, const juce::Component& component,
                   juce::Justification justification, float height)
{
    const auto font = g.getCurrentFont().withHeight (height);
    g.setFont (font);
    const float width = (float) component.getWidth();
    const float top = ((float) component.getHeight() - height) * 0.5f;

    // The whole line, justified in the box and clipped at the component's sides: JUCE's
    // drawText would drop the glyphs that do not fit and centre what is left.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), 0.0f, top, width, height, justification);

    const juce::Graphics::ScopedSaveState state (g);
    const float clipTop = juce::jmin (0.0f, top);
    const float clipBottom = juce::jmax ((float) component.getHeight(), top + height);
    g.reduceClipRegion (juce::Rectangle<float> (0.0f, clipTop, width, clipBottom - clipTop).getSmallestIntegerContainer());
    glyphs.draw (g);
}

//==============================================================================
TextFit::TextFit (const juce::Font& f, const juce::StringArray& texts) : font (f)
{
    const auto measure = font.withHeight (referenceHeight);
    for (const auto& t : texts)
        widest = juce::jmax (widest, measure.getStringWidthFloat (t));
}

float TextFit::getHeightFor (float width, float maxHeight) const
{
    return widest > 0.0f ? juce::jmin (maxHeight, width / widest * referenceHeight) : maxHeight;
}

TextFit TextFit::with (const juce::String& text) const
{
    auto more = *this;
    more.widest = juce::jmax (widest, font.withHeight (referenceHeight).getStringWidthFloat (text));
    return more;
}

//==============================================================================
CustomLabel::CustomLabel (const juce::String& t) : text (t)
{
    displayText = textFunc (text);
    setPaintingIsUnclipped (true);
    repaint();
}

CustomLabel::TextFunc CustomLabel::getDefaultTextFunc()
{
    return [] (const juce::String& s) { return s; };
}

void CustomLabel::setText (const juce::String& newText)
{
    text = newText;
    displayText = textFunc (text);
    repaint();
}

void CustomLabel::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.setFont (font);
    drawTextLine (g, displayText, *this, justification, getTextHeight());
}

float CustomLabel::getTextHeight()
{
    return getRelativeTextHeight (*this, relativeHeight);
}

//==============================================================================
DynamicLabel::DynamicLabel (const juce::String& w) : watched (&w)
{
    textListener = Events::createValueListener (*watched, CallbackFunc ([this] { setText (*watched); }));
}

//==============================================================================
LnFController::LnFController (juce::Component& guarded) : component (&guarded)
{
    component->addComponentListener (this);
}

LnFController::~LnFController()
{
    release();
}

void LnFController::componentBeingDeleted (juce::Component&)
{
    release();
}

void LnFController::release()
{
    if (component == nullptr)
        return;

    component->setLookAndFeel (nullptr);
    component->removeComponentListener (this);
    component = nullptr;
}

//==============================================================================
namespace
{
/** JUCE's caret: 2 pixels wide from the whole pixel at or left of the character's edge, so over
    the left of the character after it. At either end of the text it stands clear of the text:
    in front of the first character, and a pixel on after the last (past the rounding). */
class EntryCaret : public juce::CaretComponent
{
public:
    explicit EntryCaret (juce::Component* keyFocusOwner) : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner) {}

    void setCaretPosition (const juce::Rectangle<int>& characterArea) override
    {
        int shift = 0;
        if (auto* editor = dynamic_cast<juce::TextEditor*> (owner.getComponent()))
        {
            const int index = editor->getCaretPosition();
            shift = index == 0 ? -width : (index == editor->getTotalNumChars() ? 1 : 0);
        }
        juce::CaretComponent::setCaretPosition (characterArea.translated (shift, 0));
    }

    static constexpr int width = 2;

private:
    juce::Component::SafePointer<juce::Component> owner;
};
} // namespace

juce::CaretComponent* StringEditorLnF::createCaretComponent (juce::Component* keyFocusOwner)
{
    auto* caret = new EntryCaret (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    return caret;
}

StringEditorLnF& StringEditorLnF::get()
{
    return *Singleton::get<StringEditorLnF>();
}

//==============================================================================
StringEditor::StringEditor (const juce::Font& labelFont) : juce::TextEditor (juce::String()), baseFont (labelFont)
{
    setLookAndFeel (&StringEditorLnF::get());
    setJustification (juce::Justification::centred);
    // While empty, so that all text put in later takes it.
    setFont (labelFont);
    // The box is as small as the value it covers: the whole of it holds the text, without
    // JUCE's indents and border of fixed pixels, which leave next to nothing at the smallest
    // sizes (the look-and-feel's outline is drawn over its edge). The font is fitted so the text
    // never needs scrolling; JUCE would otherwise scroll a caret within 10 pixels of the right.
    setIndents (0, 0);
    setBorder ({});
    setScrollToShowCursor (false);
}

void StringEditor::fitFontToBox (float maxHeight, const TextFit& fit)
{
    maxFontHeight = maxHeight;
    rangeFit = fit;
    fitFont();
}

void StringEditor::fitFont()
{
    if (! rangeFit.has_value() || maxFontHeight <= 0.0f)
        return;

    const auto inside = getBorder().subtractedFrom (getLocalBounds());
    // JUCE centres the line in the width less 2 pixels it keeps at the right for the caret
    // after the last character (which takes 3 here); the caret before the first one stands in
    // front of the text, so the spare width left of the line must hold it too.
    // (Less a hair, so that rounding never puts the caret a pixel further out.)
    const float room = (float) inside.getWidth() - 2.0f - 2.0f * (float) EntryCaret::width - 0.01f;
    const float height = juce::jmax (1.0f, rangeFit->with (getText()).getHeightFor (room, juce::jmin (maxFontHeight, (float) inside.getHeight() - 1.0f)));

    if (std::abs (getFont().getHeight() - height) > 0.001f)
        applyFontToAllText (baseFont.withHeight (height), true);
}

void StringEditor::resized()
{
    juce::TextEditor::resized();
    fitFont();
}

void StringEditor::insertTextAtCaret (const juce::String& text)
{
    juce::TextEditor::insertTextAtCaret (text);
    fitFont();
}

bool StringEditor::keyPressed (const juce::KeyPress& key)
{
    const bool used = juce::TextEditor::keyPressed (key);
    fitFont();
    return used;
}

void StringEditor::focusGained (FocusChangeType cause)
{
    told = true;
    juce::TextEditor::focusGained (cause);
}

void StringEditor::focusLost (FocusChangeType cause)
{
    told = false;
    juce::TextEditor::focusLost (cause);
}

void StringEditor::visibilityChanged()
{
    juce::TextEditor::visibilityChanged();
    applyColourToAllText (getTextColour(), true);
    setColour (juce::TextEditor::textColourId, getTextColour());
}

//==============================================================================
namespace Labels
{
namespace
{
/** What the parameter shows at points spread over its range: every value of a stepped one up
    to a thousand steps, else near enough the widest. */
juce::StringArray getRangeTexts (Parameters::Connector& connector)
{
    constexpr int points = 1000;
    juce::StringArray texts;
    for (int i = 0; i <= points; ++i)
        texts.addIfNotAlreadyThere (connector.getTextForValue ((float) i / (float) points));
    return texts;
}
} // namespace

ParamValue::ParamValue (const Parameters::Connector& c) : CustomLabel (juce::String()), connector (c)
{
    createEditorFunc = [this] { return std::make_unique<StringEditor> (font); };
    getTextFunc = [this] (float) { return connector.getCurrentText(); };
    getEntryTexts = [this] { return getRangeTexts (connector); };

    editorHolder.setPaintingIsUnclipped (true);
    addAndMakeVisible (editorHolder);

    listener = std::make_unique<Parameters::Listener> (connector, CallbackFunc ([this] {
        setText (getTextFunc (connector.getValue()));
    }), true);

    setInterceptsMouseClicks (false, false);
    font = Binaries::StaticFontMap::getTypeface ("Montserrat-Regular.ttf", "BinaryData");
    relativeHeight = 0.019f;
    colour = juce::Colour (215, 219, 246);
}

ParamValue::~ParamValue()
{
    listener.reset();
}

void ParamValue::paint (juce::Graphics& g)
{
    if (! isEditorOpen())
        CustomLabel::paint (g);
}

void ParamValue::resized()
{
    fillArea (editorHolder, getLocalBounds().toFloat());
}

float ParamValue::getTextHeight()
{
    const float own = CustomLabel::getTextHeight();
    if (fitMargin < 0.0f)
        return own;

    return getRangeFit().getHeightFor ((float) getWidth() * (1.0f - 2.0f * fitMargin), own);
}

const TextFit& ParamValue::getRangeFit()
{
    if (! rangeFit.has_value() || rangeFit->font != font)
        rangeFit.emplace (font, getEntryTexts());
    return *rangeFit;
}

void ParamValue::showTextEditor()
{
    setInterceptsMouseClicks (false, true);

    auto editor = createEditorFunc();
    if (editor == nullptr)
        return;

    auto* raw = editor.get();
    if (auto* own = dynamic_cast<StringEditor*> (raw))
        own->fitFontToBox (getTextHeight(), getRangeFit());

    // Return, Escape and a click elsewhere (focus loss) alike apply what was typed.
    const auto commitThis = [safe = juce::Component::SafePointer<ParamValue> (this), raw] {
        if (safe != nullptr)
            safe->commit (raw);
    };
    editor->onReturnKey = commitThis;
    editor->onEscapeKey = commitThis;
    // Not when the host took the window's focus: the keys typed over the entry still reach it.
    editor->onFocusLost = [safe = juce::Component::SafePointer<ParamValue> (this), commitThis] {
        if (safe != nullptr && safe->entryFocus != nullptr && ! safe->entryFocus->lossCounts())
            return;
        commitThis();
    };

    editor->setText (getTextFunc (connector.getValue()), true);
    editor->selectAll();

    editorHolder.setComp (std::move (editor));
    repaint();
    raw->grabKeyboardFocus();
    entryFocus = std::make_unique<TypedEntryFocus> (*raw, commitThis);
    onEditorShown();
}

void ParamValue::commit (juce::TextEditor* editor)
{
    // Only the open editor commits, once: taking it out below makes it lose focus too.
    if (editor == nullptr || editorHolder.comp.get() != editor)
        return;

    const auto typed = editor->getText();
    entryFocus.reset();

    // The editor is running this from its own callback, and the value change may delete this
    // label: take the editor out now and delete it once the callback returned.
    std::shared_ptr<juce::Component> retired (editorHolder.comp.release());
    editorHolder.removeChildComponent (retired.get());
    juce::MessageManager::callAsync ([retired] {});

    juce::Component::SafePointer<ParamValue> safe (this);
    connector.setFromText (typed);

    if (safe == nullptr)
        return; // the value change rebuilt the panel that held this label

    editorHolder.compChanged();
    repaint();
    setInterceptsMouseClicks (false, false);
    onEditorClosed();
}
} // namespace Labels

} // namespace Kelo::GUI
