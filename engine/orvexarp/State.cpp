/*
 * Builds the product's persistent state and its host-facing parameters. On construction it selects
 * the first library MIDI file, makes swing changes rebuild the pattern slots, forces the first two
 * oscillators on and registers the host parameters. reflect stores and loads the patterns, the
 * MIDI player (only in scope 1), the synth sound with its own preset header, the octave range and
 * the UI snap switch, then rebuilds the slots once at the end of a load. SnapParam and BrushParam
 * let keys held at that moment override their stored values.
 */
#include "engine/orvexarp/State.h"

#include "core/json/Json.h"
#include "engine/midiplayer/ChoiceParam.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
// Indexes 0 to 5 map to grids of 4 down to 0.125 beats, halving each step, so index 3 gives 0.5;
// any other index falls back to 1 beat.
double Params::gridForIndex (int index) noexcept
{
    constexpr double grids[] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125 };
    return index >= 0 && index < 6 ? grids[index] : 1.0;
}

float SnapParam::getValue()
{
    // Ctrl turns snapping off for as long as it is held.
    if (juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
        return 0.0f;

    return BoolRef::getValue();
}

// Holding z with no shift, ctrl or alt returns brush 2 for as long as the key is down; otherwise
// the stored brush is returned.
int32_t BrushParam::get()
{
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    const bool plainZ = juce::KeyPress::isKeyCurrentlyDown ('z') && ! mods.isShiftDown() && ! mods.isCtrlDown()
                        && ! mods.isAltDown();
    return plainZ ? 2 : *brush;
}

UIState::UIState() : snapConnector (new SnapParam (snap)) {}

State::State()
{
    // The first library file, when the library is linked in, with its notes imported.
    {
        Sequencer::MidiPlayer::ChoiceParam choice (midiPlayer);
        if (! choice.names.empty())
            choice.set (0);
    }

    auto& transport = livePatterns.live.transport;
    // Both listeners share one callback, so a change to either the swing amount or the swing
    // reference rebuilds the slots.
    auto rebuild = CallbackFunc ([this] { livePatterns.rebuildSlots(); });
    swingListener = std::make_unique<Parameters::Listener> (Parameters::Connector (transport.swing), rebuild, false);
    swingRefListener = std::make_unique<Parameters::Listener> (Parameters::Connector (transport.swingRef), rebuild, false);

    synthPreset.params.addToProcessor (nullptr);

    // The first two oscillators always start enabled, whatever their stored default.
    for (const auto* path : { "Synth/OSC 0/Enable", "Synth/OSC 1/Enable" })
    {
        if (auto* holder = synthPreset.findHolder (path))
        {
            auto* p = holder->getParameter();
            // Only an oscillator below the halfway point is raised, so one that is already enabled
            // sends no extra host notification.
            if (p != nullptr && p->getValue() < 0.5f)
                p->setValueNotifyingHost (1.0f);
        }
    }

    // The slots are rebuilt only after the MIDI player and the listeners are set up; host
    // parameters are added last, once the synth preset's parameters are registered.
    livePatterns.rebuildSlots();
    screen = std::make_unique<ScreenState>();
    addHostParameters();
}

State::~State() = default;

// Each synth entry is forwarded only when findHolder finds a parameter at that path, so a path the
// synthesizer lacks adds no host parameter rather than an empty one.
void State::addHostParameters()
{
    auto& transport = livePatterns.live.transport;

    auto addSynth = [this] (const juce::String& id, const juce::String& path) {
        if (auto* holder = synthPreset.findHolder (path))
            params.addForwarding (*holder, id);
    };

    params.addForwarding (params.transpose, "Transpose");
    params.addForwarding (params.octave, "Octave");
    params.addForwarding (params.key, "Key");
    params.addForwarding (params.quantize, "Quantize");
    params.addForwarding (params.retrigger, "Retrigger");
    params.addForwarding (transport.swing, "Swing");
    params.addForwarding (transport.swingRef, "Swing-Ref");
    addSynth ("Enable-Synth", "SynthEnable");
    addSynth ("Synth-Volume", "Master");
    addSynth ("Unison-Voices", "Unison");
    addSynth ("Unison-Amount", "UnisonAmount");

    // Only the first two of the four oscillators are host parameters; the host counts from 1.
    for (int osc = 0; osc < 2; ++osc)
        for (const auto* key : { "Enable", "Octave", "Volume" })
            addSynth ("OSC-" + juce::String (osc + 1) + "-" + key, "Synth/OSC " + juce::String (osc) + "/" + key);

    addSynth ("Sub-Octave", "Synth/Sub/SubOctave");
    addSynth ("Sub-Volume", "Synth/Sub/SubVolume");
    addSynth ("ADSR-Attack", "Synth/ADSR/Attack");
    addSynth ("ADSR-Decay", "Synth/ADSR/Decay");
    addSynth ("ADSR-Sustain", "Synth/ADSR/Sustain");
    addSynth ("ADSR-Release", "Synth/ADSR/Release");
    addSynth ("Filter-Enable", "Synth/Filter/Enable");
    addSynth ("Filter-Cutoff", "Synth/Filter/Cutoff");
    addSynth ("Filter-Reso", "Synth/Filter/Resonance");
    addSynth ("Filter-Key-Tracking", "Synth/Filter/KeyTracking");
    addSynth ("Delay-Analog", "Synth/Delay/Analog");
    addSynth ("Delay-Time-Free", "Synth/Delay/Time");
    addSynth ("Delay-Time-Sync", "Synth/Delay/TimeSync");
    addSynth ("Delay-Mode", "Synth/Delay/Mode");
    addSynth ("Delay-Feedback", "Synth/Delay/Feedback");
    addSynth ("Delay-Mix", "Synth/Delay/Mix");
    params.addForwarding (params.arpActive, "Arp-Active");
}

Version State::getVersion() const
{
    return Version::fromString ("0.5.3");
}

juce::File State::getDefaultPresetName() const
{
    return getFactoryFolder().getChildFile ("WELCOME.json");
}

void State::initialise()
{
    Base::initialise();
    synthPreset.initialise();
}

// JSON that fails validation is dropped entirely, and the current state stays as it was.
void State::loadFromJson (const nlohmann::json& json, ReflectorContext context)
{
    if (! validate (json))
        return;

    Base::loadFromJson (json, context);
}

void State::reflect (Reflector& r)
{
    r.addChild ("Patterns", livePatterns);

    // The MIDI player is reflected only when the context scope is 1; in any other scope its stored
    // entry is neither written nor read.
    if (r.context.scope == 1)
        if (auto* c = r.child ("MidiPlayer"))
            reflectMidiPlayer (*c);

    // reflectHeader, not addChild: the sound is a preset of its own, header included.
    if (auto* c = r.child ("Synth"))
        synthPreset.reflectHeader (*c);

    r.addChild ("Octave", octaveRange);

    if (auto* c = r.child ("UI"))
        c->addProperty ("snap", ui.snap);

    // One rebuild, after everything is read: the audio side is published to once, and never
    // sees slots of a half-loaded state.
    if (r.isLoading())
        livePatterns.rebuildSlots();
}

// Saving writes the resource's name, its type as text and its bytes in base64, followed by the two
// switches. Loading reads them back in the same order and then re-imports the notes.
void State::reflectMidiPlayer (Reflector& r)
{
    auto& resource = midiPlayer.resource;

    if (auto* c = r.child ("Resource"))
    {
        // typeText starts as the current type's text, so fromText returns the same type when the
        // stored entry leaves it unchanged; unrecognised text also keeps the current type.
        auto typeText = Resources::toText (resource.type);
        c->addProperty ("name", resource.name);
        c->addProperty ("type", typeText);

        if (r.isLoading())
        {
            Resources::fromText (typeText, resource.type);

            juce::String encoded;
            c->readProperty ("data", encoded);

            juce::MemoryBlock block;
            // Bytes are taken only when they decode to a non-empty block; they then mark the
            // resource as a user's file of the external group.
            if (encoded.isNotEmpty() && block.fromBase64Encoding (encoded) && block.getSize() > 0)
            {
                resource.group = Sequencer::MidiPlayer::State::externalGroup;
                resource.data = std::make_shared<juce::MemoryBlock> (std::move (block));
            }
        }
        else if (resource.data != nullptr && resource.data->getSize() > 0)
        {
            auto encoded = resource.data->toBase64Encoding();
            c->addProperty ("data", encoded);
        }
    }

    // The atomics are copied into plain bools for the reflector and written back only when
    // loading.
    bool playing = midiPlayer.playing.load();
    bool active = midiPlayer.active.load();
    r.addProperty ("playing", playing);
    r.addProperty ("active", active);

    if (r.isLoading())
    {
        midiPlayer.playing.store (playing);
        midiPlayer.active.store (active);
        // Runs after the resource and switches are restored, so the imported notes match the file
        // that was loaded.
        midiPlayer.reloadNotes();
    }
}

} // namespace Kelo::Audio::Plugins::OrvexArp
