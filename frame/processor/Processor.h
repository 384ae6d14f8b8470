#pragma once

#include "frame/processor/Base.h"

namespace Kelo::Audio::Plugin
{
/** What a product processor derives from: Base over its state, with nothing of its own.

    A product processor that is the most derived class (no WithEditor over it) calls
    cancelPendingRestore first in its destructor, so that a restore cannot reach its members
    while they are destroyed. */
template <typename StateType>
class Processor : public Base<StateType>
{
public:
    explicit Processor (const juce::AudioProcessor::BusesProperties& buses = ProcessorBase::getDefaultBuses())
        : Base<StateType> (buses)
    {
    }
};

} // namespace Kelo::Audio::Plugin
