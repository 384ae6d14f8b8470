#include "frame/parameters/ParamHolder.h"

#include <cmath>

namespace Kelo::Audio
{
ParamHolderBase::~ParamHolderBase()
{
    if (! processorOwns)
        delete parameter;
}

void ParamHolderBase::reflectValue (Reflector& r)
{
    if (parameter != nullptr && takesPart (r.context))
        reflectAsText (r, "Value", *parameter);
}

bool ParamHolderBase::takesPart (const Reflector::Context& context) const
{
    return context.scope == 1 ? inHostState : inPresets;
}

void ParamHolderBase::reflectAsText (Reflector& r, const std::string& key, juce::AudioProcessorParameter& p)
{
    if (! r.isLoading())
    {
        const auto text = p.getText (p.getValue(), 500);
        r.writeValue (key, Reflector::Value (text));
        return;
    }

    if (r.readValue (key).isNone())
        return;

    juce::String text;
    r.readProperty (key, text);

    // A hand-edited or foreign file may hold anything; a parameter's own conversion may
    // then give NaN, which must never reach a value the audio thread reads.
    const float value = p.getValueForText (text);
    if (std::isfinite (value))
        p.setValue (juce::jlimit (0.0f, 1.0f, value));
}

} // namespace Kelo::Audio
