/*
 * Shows a pressed control's value in a popup and lets the user type a new value. Label listens to
 * mouse events on its target and the target's children, asks the nearest Holder ancestor for a
 * fresh value component each time the popup is shown, and places the popup from the target's
 * position as fractions of the holder's size unless the owner places it. Touch presses also go
 * through the long-press manager, whose hold opens the text editor. Closing that editor closes the
 * popup on a later message.
 */
#include "ui/toolkit/tooltips/ValueToolTips.h"

#include "ui/toolkit/gestures/LongPress.h"

namespace Kelo::GUI::ToolTips
{
ValueLabel::ValueLabel (const Parameters::Connector& connector) : label (connector)
{
    setInterceptsMouseClicks (false, false);
    label.relativeHeight = 0.021f;
    // A popup is only as wide as its owner made it: every value of the range stands whole in it.
    label.fitMargin = 0.0f;
    addAndMakeVisible (label);
}

void ValueLabel::resized()
{
    for (auto* child : getChildren())
        fillArea (*child, getLocalBounds().toFloat());
}

ValueLabelWithBackground::ValueLabelWithBackground (const Parameters::Connector& connector,
                                                   const Binaries::Resource& image)
    : ValueLabel (connector), background (image)
{
    addAndMakeVisible (background);
    background.toBack();
}

//==============================================================================
namespace
{
// The search starts at the target's parent, so the target itself never counts; the first Holder
// found is also handed back as a component through holderComponent, which is left unchanged when
// there is none.
Holder* findHolder (juce::Component& target, juce::Component*& holderComponent)
{
    for (auto* p = target.getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        if (auto* h = dynamic_cast<Holder*> (p))
        {
            holderComponent = p;
            return h;
        }
    }
    return nullptr;
}
} // namespace

Label::Label (juce::Component& t, const Parameters::Connector& c) : target (t), connector (c), popup (t)
{
    popup.catcherColour = juce::Colours::transparentBlack;
    // Nested listeners go in front of those already registered.
    target.addMouseListener (this, true);
    target.addChildComponent (popup);
}

Label::~Label()
{
    target.removeMouseListener (this);
}

void Label::showValuePopup()
{
    juce::Component* holderComponent = nullptr;
    auto* holder = findHolder (target, holderComponent);
    if (holder == nullptr)
        return;

    // Each showing replaces the previous value component with a new one made for this connector.
    popup.comp = holder->createValueLabel (connector);
    popup.compChanged();

    // The owner's resized places the popup, so the target's parent is laid out again instead of
    // placing it here.
    if (placedByOwner)
    {
        if (auto* owner = target.getParentComponent())
            owner->resized();
        return;
    }

    const float w = (float) holderComponent->getWidth(), h = (float) holderComponent->getHeight();
    // A holder with no width or height would divide by zero in the fractions below.
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto t = holderComponent->getLocalArea (&target, target.getLocalBounds()).toFloat();
    // Example: holder 1000x500, target at (400,100) sized 100x50 gives fractions (0.4, 0.2, 0.1,
    // 0.1); with an area of (0, -0.05, 0.2, 0.04) the popup gets x 0.4 + (0.1 - 0.2) * 0.5 = 0.35
    // and y 0.15, centring its width over the target's.
    const juce::Rectangle<float> tf (t.getX() / w, t.getY() / h, t.getWidth() / w, t.getHeight() / h);
    const auto a = holder->getValueLabelArea();

    setRelativeBounds (popup, { 0.0f, 0.0f, w, h },
                       { tf.getX() + (tf.getWidth() - a.getWidth()) * 0.5f + a.getX(), tf.getY() + a.getY() },
                       { a.getWidth(), a.getHeight() }, juce::RectanglePlacement::stretchToFit, 1.0);
}

void Label::showTextEditor()
{
    auto* value = getValueLabel();
    // A missing label, or one whose editor is already open, gets a fresh popup and so a fresh
    // label.
    if (value == nullptr || value->label.isEditorOpen())
    {
        showValuePopup();
        value = getValueLabel();
    }

    if (value == nullptr)
        return;

    value->label.onEditorClosed = CallbackFunc ([safe = juce::Component::SafePointer<PopupComp> (&popup)] {
        // Closing is deferred so it runs after the label's editor callback has returned; the
        // SafePointer skips it once the popup is gone.
        juce::MessageManager::callAsync ([safe] {
            if (safe != nullptr)
                safe->close();
        });
    });
    value->label.showTextEditor();
}

void Label::mouseDown (const juce::MouseEvent& e)
{
    if (isTouch (e))
    {
        showValuePopup();
        // The weak token expires when this Label's alive pointer is released, so a hold that ends
        // after the Label is gone does nothing.
        LongPress::Manager::mouseDown (e, CallbackFunc ([this, token = std::weak_ptr<int> (alive)] {
            if (! token.expired())
                showTextEditor();
        }));
        return;
    }

    // A mouse right press shows no popup; a touch press always does.
    if (! e.mods.isRightButtonDown())
        showValuePopup();
}

void Label::mouseDrag (const juce::MouseEvent& e)
{
    if (isTouch (e))
        LongPress::Manager::mouseDrag (e);
}

void Label::mouseUp (const juce::MouseEvent& e)
{
    if (isTouch (e))
        LongPress::Manager::mouseUp (e);

    // While the text editor is open the popup stays after release.
    if (auto* value = getValueLabel(); value != nullptr && ! value->label.isEditorOpen())
        popup.close();
}

void Label::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isTouch (e))
    {
        // A touch double tap writes the default straight to the connector, without a change
        // gesture around it.
        connector.setValueNotifyingHost (connector.getDefaultValue());
        return;
    }

    if (! e.mods.isRightButtonDown())
        showTextEditor();
}

} // namespace Kelo::GUI::ToolTips
