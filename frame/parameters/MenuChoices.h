#pragma once

#include "frame/parameters/MenuItems.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Parameters
{
/** One undoable menu entry that selects index on the choice inside a change gesture. The
    entry refers to the choice, which must outlive the menu. */
MenuItems::Item createMenuChoiceFor (juce::AudioParameterChoice& choice, int32_t index, const juce::String& text);

/** Every value of the integer's range, from the top down; each entry sets its value inside
    a change gesture and is undoable. */
MenuItems::Item getMenuChoicesFor (juce::AudioParameterInt& parameter);

/** Every choice, the last one first. */
MenuItems::Item getMenuChoicesFor (juce::AudioParameterChoice& choice);

} // namespace Kelo::Parameters
