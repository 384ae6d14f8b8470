#pragma once

#include "frame/parameters/Parameter.h"

namespace Kelo::Presets
{
class Base;

/** The preset selector over a kind's flat preset list (Base::getList): its value is the
    current preset's place in the list and setting it loads another preset. The arrows make
    one for each click. Message thread only. */
class Param : public Parameters::Parameter
{
public:
    explicit Param (Base& preset);

    /** Index of the current preset over (entries - 1); 0 for a list of one; -1 when the
        current preset is not in the list. */
    float getValue() override;

    /** The name, with "*" while the preset is marked dirty. */
    juce::String getCurrentText() override;

    /** Loads the entry at value x entries (1 and anything that is not a finite number: the
        last entry), wrapping values beyond the list, negative ones to the last entry. */
    void setValueNotifyingHost (float value) override;

    /** Loads the preset delta places away, wrapping at both ends; from a preset that is not in
        the list, +1 goes to the first entry and -1 to the last. */
    void step (int32_t delta);

    Base* preset;
};

} // namespace Kelo::Presets
