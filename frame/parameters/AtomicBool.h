#pragma once

#include "frame/parameters/DefaultGesture.h"

#include <atomic>

namespace Kelo::Parameters
{
/** A parameter over an atomic flag owned elsewhere (an editor or engine flag). Controls
    write it on the message thread; the audio thread may read the flag at any time. */
class AtomicBool : public DefaultAtomic
{
public:
    explicit AtomicBool (std::atomic<bool>& flag) : value (&flag) {}

    float getValue() override;
    void setValueNotifyingHost (float normalised) override;

private:
    std::atomic<bool>* value;
};

} // namespace Kelo::Parameters
