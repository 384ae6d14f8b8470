#pragma once

#include "core/Ownership.h"
#include "core/reflection/Reflector.h"
#include "frame/parameters/ForwardingParameter.h"
#include "frame/parameters/ParamHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace Kelo::Audio
{
class ProcessorBase;

/** A named tree of parameter holders. It reflects its parameters as display texts keyed by
    parameter ID (child lists as nested objects), and registers them with a processor, always
    through forwarding parameters, with child lists as parameter groups.

    The list owns only its forwarders and its private processor; the holders and child lists
    belong to the object that contains the list and must outlive it. Built and registered on
    the thread that builds the plug-in; reflected on the message thread. */
class ParamList
{
public:
    struct Entry
    {
        juce::String id;
        ParamHolderBase* holder = nullptr;
        bool present = true;
    };

    struct ChildEntry
    {
        juce::String name;
        ParamList* child = nullptr;
        bool present = true;
    };

    ParamList();
    virtual ~ParamList();

    ParamList (const ParamList&) = delete;
    ParamList& operator= (const ParamList&) = delete;

    /** Loading first resets every taking-part parameter to its default, so keys missing from
        the stored object end at their defaults; a missing child object leaves its list as
        it is. */
    virtual void reflect (Reflector& r);

    /** Adds the holder under its parameter's ID (empty for a parameter without one); an
        entry with the same ID keeps its place and gets the new holder. */
    void add (ParamHolderBase& holder);

    /** Adds a named child list (replacing one of the same name in its place); with an empty
        name the child's entries are merged into this list instead. */
    void addChild (ParamList& child, const juce::String& name);

    /** Makes a host-visible forwarding parameter with this ID around the holder's
        parameter, named by the ID with blanks for dashes. Forwarders are registered, never
        reflected. */
    void addForwarding (ParamHolderBase& holder, const juce::String& id);

    /** Registers the list with the processor, or with a private processor of its own when
        given none: first the forwarders, then the entries, then the child lists as groups.
        A list registers once; a later call changes nothing and returns false. */
    bool addToProcessor (juce::AudioProcessor* target);

    /** The processor the list was registered with, or null. */
    juce::AudioProcessor* getProcessor() const noexcept { return processor; }

    const std::vector<Entry>& getEntries() const noexcept { return byId; }
    const std::vector<ChildEntry>& getChildren() const noexcept { return children; }
    const OwnedVector<ParamHolder<ForwardingParameter>>& getForwarders() const noexcept { return forwarders; }

private:
    static void registerEntry (const Entry& entry, const juce::String& prefix,
                               juce::AudioProcessorParameterGroup* group, juce::AudioProcessor& target);
    static void registerGroup (ParamList& list, const juce::String& name, const juce::String& prefix,
                               juce::AudioProcessorParameterGroup* parent, juce::AudioProcessor& target);
    void addEntry (const juce::String& id, ParamHolderBase& holder);

    juce::AudioProcessor* processor = nullptr;
    // Declared before the forwarders so that it is destroyed after them.
    std::unique_ptr<ProcessorBase> privateProcessor;
    OwnedVector<ParamHolder<ForwardingParameter>> forwarders;
    std::vector<Entry> byId;
    std::vector<ChildEntry> children;
};

} // namespace Kelo::Audio
