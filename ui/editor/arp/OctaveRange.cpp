#include "ui/editor/arp/OctaveRange.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
namespace
{
/** The pads keep plain connector copies, which would drop the range's correction: the
    correcting connector itself becomes the pad's parameter. */
Parameters::Connector keepCorrection (const Audio::Plugins::OrvexArp::ConnectedIntParam& connected)
{
    return Parameters::Connector (new Audio::Plugins::OrvexArp::ConnectedIntParam (connected));
}
} // namespace

OctaveRange::OctaveRange (Audio::Plugins::OrvexArp::OctaveRange& range)
    : minPad (keepCorrection (range.getMinParam())), maxPad (keepCorrection (range.getMaxParam()))
{
    addAndMakeVisible (minPad);
    addAndMakeVisible (maxPad);
    addAndMakeVisible (title);
    addAndMakeVisible (minLabel);
    addAndMakeVisible (maxLabel);
}

OctaveRange::~OctaveRange() = default;

void OctaveRange::resized()
{
    placeChild (minPad, "MinOct");
    placeChild (maxPad, "MaxOct");
    placeChild (title, "OctRangeText");
    placeChild (minLabel, "MinText");
    placeChild (maxLabel, "MaxText");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
