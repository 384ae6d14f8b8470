/*
 * Shows a plain bool as a two-step parameter labelled On and Off. Writes above 0.5 set it, and
 * reads give 0 or 1.
 */
#include "frame/parameters/BoolRef.h"

namespace Kelo::Parameters
{
float BoolRef::getValue() { return *value ? 1.0f : 0.0f; }
void BoolRef::setBool (bool b) { *value = b; }
void BoolRef::setValueNotifyingHost (float normalised) { setBool (normalised > 0.5f); }
// A value of exactly 0.5 reads as Off.
juce::String BoolRef::getTextForValue (float normalised) { return normalised > 0.5f ? getOnText() : getOffText(); }
juce::String BoolRef::getCurrentText() { return getTextForValue (getValue()); }
// Index 1 or higher reads as On, and 0 or below reads as Off.
juce::String BoolRef::getTextForIndex (int32_t index) { return index >= 1 ? getOnText() : getOffText(); }
bool BoolRef::isDiscrete() { return true; }
int32_t BoolRef::getNumSteps() { return 2; }
juce::String BoolRef::getOnText() { return "On"; }
juce::String BoolRef::getOffText() { return "Off"; }
} // namespace Kelo::Parameters
