/*
 * Holds one arpeggiator instance's state and wires it together. The constructor selects the MIDI
 * player's first choice, makes swing changes rebuild the live slots, enables the first two
 * oscillators, builds the slots once and registers the host forwarders. reflect reads and writes
 * the patterns, the MIDI player in scope 1, the synth sound, the octave range and the snap flag,
 * then rebuilds the slots once after a load. The key-bound tool and snap parameters override their
 * reads while keys are held.
 */
#include "product/State.h"

#include "core/json/Json.h"
#include "engine/midiplayer/ChoiceParam.h"
#include "frame/parameters/ConnectedState.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
double Params::gridForIndex (int index) noexcept
{
    // Index 2, the default "1/4", gives 1 beat; index 4 gives 0.25; an index of 6 or more, or
    // below 0, falls back to 1 beat.
    constexpr double grids[] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125 };
    return index >= 0 && index < 6 ? grids[index] : 1.0;
}

float SnapParam::getValue()
{
    // Ctrl turns snapping off for as long as it is held.
    if (juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
        return 0.0f;

    // Without Ctrl the stored snap flag is read as it is.
    return BoolRef::getValue();
}

int32_t BrushParam::get()
{
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    // Any modifier held with Z cancels the override, so shortcuts such as Ctrl+Z keep the chosen
    // tool.
    const bool plainZ = juce::KeyPress::isKeyCurrentlyDown ('z') && ! mods.isShiftDown() && ! mods.isCtrlDown()
                        && ! mods.isAltDown();
    return plainZ ? 2 : *brush;
}

void BrushParam::createConnector (int32_t& brush, Parameters::Connector& target, int32_t value)
{
    // The tool parameter writes straight into brush, so every toggle made for the same brush
    // shares one value.
    const Parameters::Connector tool (new BrushParam (brush));
    target = Parameters::Connector (new Parameters::ConnectedState (tool, value, value));
}

// snap is declared before snapConnector, so the parameter points at a member that is already
// initialised.
UIState::UIState() : snapConnector (new SnapParam (snap)) {}

State::State()
{
    // The first library file, when the library is linked in, with its notes imported.
    {
        // The choice object is scoped so it lives only for this one selection.
        Sequencer::MidiPlayer::ChoiceParam choice (midiPlayer);
        if (! choice.names.empty())
            choice.set (0);
    }

    auto& transport = livePatterns.live.transport;
    // Both listeners share one callback; it captures this, and the listeners are members, so they
    // end with the state.
    auto rebuild = CallbackFunc ([this] { livePatterns.rebuildSlots(); });
    swingListener = std::make_unique<Parameters::Listener> (Parameters::Connector (transport.swing), rebuild, false);
    swingRefListener = std::make_unique<Parameters::Listener> (Parameters::Connector (transport.swingRef), rebuild, false);

    // The synthesizer's parameters are not the host's: a private processor of their own gives
    // them change gestures.
    synthPreset.params.addToProcessor (nullptr);

    // The first two oscillators always start enabled, whatever their stored default.
    for (size_t osc = 0; osc < 2; ++osc)
    {
        auto& enable = synthPreset.params.synth.oscillators.oscillators[osc].enable.get();
        if (! enable.get())
            enable.setValueNotifyingHost (1.0f);
    }

    // Runs after the swing listeners and synth setup, so the first slots see the final swing
    // values.
    livePatterns.rebuildSlots();
    screen = std::make_unique<ScreenState>();
    // Comes last, after every forwarded parameter exists.
    addHostParameters();
}

State::~State() = default;

void State::addHostParameters()
{
    auto& transport = livePatterns.live.transport;
    auto& sound = synthPreset.params;
    auto& synth = sound.synth;

    // The calls in this method add 34 forwarders in all (11, 2 × 3 oscillator ones, 16 sub,
    // envelope, filter and delay ones, then Arp-Active), the count numHostParameters states.
    params.addForwarding (params.transpose, "Transpose");
    params.addForwarding (params.octave, "Octave");
    params.addForwarding (params.key, "Key");
    params.addForwarding (params.quantize, "Quantize");
    params.addForwarding (params.retrigger, "Retrigger");
    params.addForwarding (transport.swing, "Swing");
    params.addForwarding (transport.swingRef, "Swing-Ref");
    params.addForwarding (sound.synthEnable, "Enable-Synth");
    params.addForwarding (sound.master, "Synth-Volume");
    params.addForwarding (sound.unison, "Unison-Voices");
    params.addForwarding (sound.unisonAmount, "Unison-Amount");

    // Only the first two of the four oscillators are host parameters; the host counts from 1.
    for (size_t i = 0; i < 2; ++i)
    {
        auto& osc = synth.oscillators.oscillators[i];
        // i = 1 gives the prefix "OSC-2-", so names such as "OSC-2-Volume".
        const auto prefix = "OSC-" + juce::String (i + 1) + "-";
        params.addForwarding (osc.enable, prefix + "Enable");
        params.addForwarding (osc.octave, prefix + "Octave");
        params.addForwarding (osc.volume, prefix + "Volume");
    }

    params.addForwarding (synth.sub.octave, "Sub-Octave");
    params.addForwarding (synth.sub.volume, "Sub-Volume");
    params.addForwarding (synth.adsr.attack, "ADSR-Attack");
    params.addForwarding (synth.adsr.decay, "ADSR-Decay");
    params.addForwarding (synth.adsr.sustain, "ADSR-Sustain");
    params.addForwarding (synth.adsr.release, "ADSR-Release");
    params.addForwarding (synth.filter.enable, "Filter-Enable");
    params.addForwarding (synth.filter.cutoff, "Filter-Cutoff");
    params.addForwarding (synth.filter.resonance, "Filter-Reso");
    params.addForwarding (synth.filter.keyTracking, "Filter-Key-Tracking");
    params.addForwarding (synth.delay.analog, "Delay-Analog");
    params.addForwarding (synth.delay.time, "Delay-Time-Free");
    params.addForwarding (synth.delay.timeSync, "Delay-Time-Sync");
    params.addForwarding (synth.delay.mode, "Delay-Mode");
    params.addForwarding (synth.delay.feedback, "Delay-Feedback");
    params.addForwarding (synth.delay.mix, "Delay-Mix");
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
    // The synth sound initialises after the state's own base.
    Base::initialise();
    synthPreset.initialise();
}

bool State::acceptsTree (const nlohmann::json& json) const
{
    return validate (json);
}

void State::reflect (Reflector& r)
{
    r.addChild ("Patterns", livePatterns);

    // Outside scope 1 the MIDI player is neither saved nor restored.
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

void State::reflectMidiPlayer (Reflector& r)
{
    auto& resource = midiPlayer.resource;

    if (auto* c = r.child ("Resource"))
    {
        // Absent keys keep what the player has.
        auto storedName = resource.name;
        // Locals stand in for the stored fields because the same addProperty call reads on load
        // and writes on save.
        auto type = resource.type;
        auto typeText = Resources::toText (type);
        c->addProperty ("name", storedName);
        c->addProperty ("type", typeText);

        if (r.isLoading())
        {
            Resources::fromText (typeText, type);

            juce::String encoded;
            c->readProperty ("data", encoded);

            // Missing, undecodable or zero-length data leaves bytes null, so the player is
            // restored with no data.
            std::shared_ptr<juce::MemoryBlock> bytes;
            juce::MemoryBlock block;
            if (encoded.isNotEmpty() && block.fromBase64Encoding (encoded) && block.getSize() > 0)
                bytes = std::make_shared<juce::MemoryBlock> (std::move (block));

            midiPlayer.restoreResource (storedName, type, std::move (bytes));
        }
        else if (resource.data != nullptr && resource.data->getSize() > 0)
        {
            auto encoded = resource.data->toBase64Encoding();
            c->addProperty ("data", encoded);
        }
    }

    // The atomics are copied into plain bools for addProperty, then stored back on load.
    bool playing = midiPlayer.playing.load();
    bool active = midiPlayer.active.load();
    r.addProperty ("playing", playing);
    r.addProperty ("active", active);

    if (r.isLoading())
    {
        midiPlayer.playing.store (playing);
        midiPlayer.active.store (active);
        // Notes are reloaded only after the resource and both flags are in place.
        midiPlayer.reloadNotes();
    }
}

} // namespace Kelo::Audio::Plugins::OrvexArp
