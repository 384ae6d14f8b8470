/*
 * Keeps each editor cell in step with its parameter's kind. The base listens to the processor, and
 * when changed parameter info is reported it moves to the message thread, takes a fresh ParamInfo
 * snapshot, and calls refresh only if that snapshot differs from the stored one. Parameter is the
 * cell: on each refresh it renames its label and replaces its control through createDisplay.
 */
#include "ui/toolkit/generic/Parameter.h"

#include "core/threads/Threads.h"
#include "ui/toolkit/generic/Displays.h"
#include "ui/toolkit/widgets/Widget.h"

namespace Kelo::GUI::GenericEditor
{
namespace
{
constexpr int maxNameLength = 128;
}

ParamDisplayBase::ParamDisplayBase (juce::AudioProcessor& p, juce::AudioProcessorParameter& param)
    : processor (p),
      parameter (param),
      info (param),
      self (this)
{
    // Paired with the removal in the destructor, so the processor stops calling this cell before
    // the cell is destroyed.
    processor.addListener (this);
}

ParamDisplayBase::~ParamDisplayBase()
{
    processor.removeListener (this);
}

void ParamDisplayBase::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (! details.parameterInfoChanged)
        return;

    // Posted from another thread, the call may arrive after this cell is gone.
    Threads::callOnMessageThread (CallbackFunc ([weak = self] {
        if (weak != nullptr)
            weak->parameterInfoChanged();
    }));
}

void ParamDisplayBase::parameterInfoChanged()
{
    ParamInfo fresh (parameter);

    // The comparison covers only the boolean flag, the step count and the value strings; an equal
    // snapshot leaves the existing control in place instead of rebuilding it.
    if (fresh == info)
        return;

    info = std::move (fresh);
    refresh();
}

//==============================================================================
Parameter::Parameter (juce::AudioProcessor& p, juce::AudioProcessorParameter& param)
    : ParamDisplayBase (p, param)
{
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setText (parameter.getName (maxNameLength), juce::dontSendNotification);
    displayHolder.setComp (createDisplay (parameter));
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (displayHolder);
}

Parameter::~Parameter() = default;

void Parameter::resized()
{
    const auto area = getLocalBounds().toFloat();
    const int stretch = juce::RectanglePlacement::stretchToFit;
    // In a 100 x 100 cell, the control gets the top 80 pixels and the name the 20 pixels below.
    setRelativeBounds (displayHolder, area, { 0.0f, 0.0f }, { 1.0f, 0.8f }, stretch, 1.0);
    setRelativeBounds (nameLabel, area, { 0.0f, 0.8f }, { 1.0f, 0.2f }, stretch, 1.0);
}

void Parameter::refresh()
{
    nameLabel.setText (parameter.getName (maxNameLength), juce::dontSendNotification);
    // Setting a new control drops the old one, so the choice createDisplay makes (switch, combo
    // box or slider) follows the parameter's new kind.
    displayHolder.setComp (createDisplay (parameter));
}

} // namespace Kelo::GUI::GenericEditor
