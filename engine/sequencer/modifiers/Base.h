#pragma once

#include "core/Cloneable.h"
#include "core/events/Broadcaster.h"
#include "core/reflection/Reflector.h"
#include "engine/sequencer/modifiers/RenderOutput.h"

#include <juce_core/juce_core.h>

namespace Kelo::Sequencer::Modifiers
{
/** A node of the pattern-source tree: renders itself into a timeline of beats. Its
    broadcaster is notified when its content changed (after a load, after an edit). Nodes are
    built, rendered, cloned and loaded on the message thread; the audio thread only reads
    render outputs that the playback slots cached and published. */
class Base : public Events::HasBroadcaster,
             public CloneableInterface<Base>
{
public:
    Base() = default;

    /** A copy never carries listeners: it starts with a fresh broadcaster. */
    Base (const Base& other) : Events::HasBroadcaster(), CloneableInterface<Base>(), name (other.name) {}
    Base (Base&& other) noexcept : Events::HasBroadcaster(), CloneableInterface<Base>(), name (std::move (other.name)) {}

    Base& operator= (const Base& other)
    {
        name = other.name;
        return *this;
    }

    Base& operator= (Base&& other) noexcept
    {
        name = std::move (other.name);
        return *this;
    }

    ~Base() override = default;

    /** Writes the node's timeline into out; each kind says which fields it sets, replaces or
        appends to. */
    virtual void render (RenderOutput& out) const = 0;

    /** The node's own keys. */
    virtual void reflectFields (Reflector&) {}

    /** "name", then the node's own keys. Every place that stores a node goes through here. */
    void reflect (Reflector& r);

    juce::String name;
};

} // namespace Kelo::Sequencer::Modifiers
