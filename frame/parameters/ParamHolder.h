#pragma once

#include "core/reflection/Reflector.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <utility>

namespace Kelo::Audio
{
/** Owns one JUCE parameter until a processor's parameter tree takes it over, and says in
    which reflection passes it takes part. Built and registered on the thread that builds
    the plug-in; reflected on the message thread. */
class ParamHolderBase
{
public:
    ParamHolderBase() = default;
    virtual ~ParamHolderBase();

    ParamHolderBase (const ParamHolderBase&) = delete;
    ParamHolderBase& operator= (const ParamHolderBase&) = delete;

    virtual juce::AudioProcessorParameter* getParameter() const { return parameter; }

    /** Reflects the parameter as its text under "Value" (a holder reflected on its own). */
    void reflectValue (Reflector& r);

    /** Whether this holder takes part in a pass with the given context: host state and undo
        passes (scope 1) follow inHostState, every other pass inPresets. */
    bool takesPart (const Reflector::Context& context) const;

    /** Saves the parameter as its display text under key, or loads it from the text stored
        there (a value stored as a number or a boolean is read as its text). A missing key,
        and a text the parameter turns into no usable value, leave the parameter alone.
        Loading does not notify anybody. */
    static void reflectAsText (Reflector& r, const std::string& key, juce::AudioProcessorParameter& parameter);

    /** Set once a processor's parameter tree owns the parameter; the holder then never
        deletes it. */
    bool processorOwns = false;
    bool inPresets = true;
    bool inHostState = true;

protected:
    juce::AudioProcessorParameter* parameter = nullptr;
};

/** Holds a parameter of type T, made from the ID (version hint 1) and T's other
    constructor arguments. */
template <typename T>
class ParamHolder : public ParamHolderBase
{
public:
    template <typename... Args>
    explicit ParamHolder (const juce::String& id, Args&&... args)
    {
        parameter = new T (juce::ParameterID { id, 1 }, std::forward<Args> (args)...);
    }

    /** The held parameter with its own type. */
    T& get() const { return *static_cast<T*> (parameter); }
};

} // namespace Kelo::Audio
