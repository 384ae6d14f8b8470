#pragma once

#include "engine/sequencer/PatternController.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The product's pattern controller. */
class MidiMetaSlot : public Sequencer::PatternController
{
public:
    MidiMetaSlot() = default;
    ~MidiMetaSlot() override;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
