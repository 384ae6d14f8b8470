#pragma once

#include "core/links/LinksManager.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "engine/arp/GUIMapping.h"
#include "product/LivePatterns.h"
#include "engine/arp/OctaveRange.h"
#include "frame/keyboard/KeyMap.h"
#include "frame/parameters/BoolRef.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/DefaultGesture.h"
#include "frame/parameters/IntLike.h"
#include "frame/parameters/ParamList.h"
#include "frame/parameters/ParameterListener.h"
#include "frame/state/State.h"
#include "sound/preset/SynthPreset.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The six arpeggiator parameters. The list holds only the 34 host-visible forwarders, no
    keyed entries, so presets and undo snapshots never carry these values: they come back
    only through the host state's flat values. The audio thread reads them as JUCE atomics. */
class Params : public ParamList
{
public:
    /** Pattern-switch grid: 4, 2, 1, 1/2, 1/4, 1/8 beats. */
    ParamHolder<juce::AudioParameterChoice> quantize {
        "Quantize", "Quantize", juce::StringArray { "4/4", "2/4", "1/4", "1/8", "1/16", "1/32" }, 2
    };
    ParamHolder<juce::AudioParameterBool> retrigger { "Retrigger", "Retrigger", false };
    ParamHolder<juce::AudioParameterInt> transpose { "Transpose", "Transpose", -12, 12, 0 };
    ParamHolder<juce::AudioParameterInt> octave { "Octave", "Octave", -3, 3, 0 };
    ParamHolder<juce::AudioParameterChoice> key {
        "Key", "Key", juce::StringArray { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" }, 0
    };
    ParamHolder<juce::AudioParameterChoice> arpActive { "ArpActive", "ArpActive", juce::StringArray { "Off", "On" }, 1 };

    /** The sound section's page (true: synth, false: amp and effects). The editor's alone:
        no host parameter and never saved, so a new instance opens on the synth page and a
        reopened editor shows the page it was closed on. Message thread. */
    bool showSynth = true;

    /** The quantize grid in beats for a choice index; 1 beat for any other index. Audio
        thread. */
    static double gridForIndex (int index) noexcept;
};

/** The piano roll's snap switch: reads off while Ctrl is held. */
class SnapParam : public Parameters::BoolRef
{
public:
    using BoolRef::BoolRef;
    float getValue() override;
};

/** The editing tool (0 cursor, 1 pencil, 2 velocity): reads 2 while Z is held without Shift,
    Ctrl or Alt. Writes store the value as given. */
class BrushParam : public Parameters::IntLike, public Parameters::DefaultGesture
{
public:
    explicit BrushParam (int32_t& target) : brush (&target) {}

    /** Makes target the connector of one tool's toggle: on while the tool in force is value,
        and switching it either way selects value. */
    static void createConnector (int32_t& brush, Parameters::Connector& target, int32_t value);
    juce::NormalisableRange<float> getRange() override { return { 0.0f, 2.0f, 1.0f }; }
    int32_t get() override;
    void set (int32_t value) override { *brush = value; }

private:
    int32_t* brush;
};

/** The editor's small state; only snap is stored ("UI"). Message thread. */
struct UIState
{
    UIState();

    bool snap = true;
    int32_t brush = 0;
    Parameters::Connector snapConnector;
};

/** The preview synthesizer's output level for the editor's meters. readers: meters that
    read it (message thread adds and removes); level: written by the audio thread. */
struct OutputLevel
{
    std::atomic<int32_t> readers { 0 };
    std::atomic<float> level { 0.0f };
};

/** The editor's screen state: 500 x 500 by default. The editor draws its own resize corner. */
class ScreenState : public Presets::Screen
{
public:
    bool usesDefaultCorner() const override { return false; }
    Dimensions<int> getDefaultSize() const override { return { 500, 500 }; }
};

/** Everything one plug-in instance keeps: the eight patterns and their live slots, the
    transport, the arpeggiator parameters, the MIDI-file player, the synth sound, the octave
    range, the editor's small state and what the audio thread hands back to the editor. It is
    also the arpeggiator preset object.

    Threads. Built and destroyed on the thread that creates the processor; changed on the
    message thread afterwards. The audio thread reads only: the JUCE parameters of params, the
    octave range's published pair, midiPlayer.active and .playing, livePatterns.editorQueue
    (drained every block), the live-slot record's atomics, outputLevel, and the rings
    (published slots through the processor's publisher, guiMapping, which it writes). */
class State : public Plugin::State<Params>
{
public:
    using Base = Plugin::State<Params>;

    /** The number of forwarders the host sees with the complete synthesizer. */
    static constexpr int numHostParameters = 34;

    State();
    ~State() override;

    /** 0.5.3: older presets and states are refused. */
    Version getVersion() const override;
    /** "WELCOME.json" in the factory folder. */
    juce::File getDefaultPresetName() const override;
    /** The state's own, then the synth sound's (snapshot, factory install, default). */
    void initialise() override;
    /** "Patterns", in scope 1 "MidiPlayer", "Synth" (the sound with its own header), "Octave",
        "UI"; a load ends in one rebuild of the playback slots. */
    void reflect (Reflector& r) override;
    /** Only a state of this product at a version it reads: a tree without a product or a
        version, of another product or too old is refused whole. */
    bool acceptsTree (const nlohmann::json& json) const override;

    UIState ui;
    Sequencer::MidiPlayer::State midiPlayer;
    LivePatterns livePatterns;
    GUI::Keyboard::Map keyboardMap;
    GUIMapping guiMapping;
    GUI::Plugins::OrvexArp::LinksManager linksManager;
    SynthPreset synthPreset;
    OutputLevel outputLevel;
    OctaveRange octaveRange;
    /** Whether the editor's about popup is open. The editor's alone: never stored, never read
        by the engine, so every editor opens without it. Message thread. */
    bool about = false;

private:
    void reflectMidiPlayer (Reflector& r);
    void addHostParameters();

    std::unique_ptr<Parameters::Listener> swingListener;
    std::unique_ptr<Parameters::Listener> swingRefListener;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
