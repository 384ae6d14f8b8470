// orvex-render: renders a MIDI file through a built plug-in, as a host would play it, and writes
// the plug-in's MIDI output to a MIDI file and its audio to a WAV file.
#include "tools/host/MidiTiming.h"
#include "tools/host/PluginSession.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>
#include <optional>

namespace
{
// Printed alone for --help or -h, and after the message of every argument error, so its defaults
// must match the ones in Options and the length rule in run.
const char* const usage =
    "usage: orvex-render <plug-in> <input.mid> [options]\n"
    "  <plug-in>              a VST 3 bundle (.vst3) or a VST 2 library (.so)\n"
    "  --midi-out <file.mid>  write the plug-in's MIDI output\n"
    "  --wav-out <file.wav>   write the plug-in's audio output (24-bit)\n"
    "  --sample-rate <hz>     default 48000\n"
    "  --block-size <n>       samples per block, default 512\n"
    "  --tempo <bpm>          host tempo, default 120; the input's beats play at it\n"
    "  --length <seconds>     default: the input's last event plus 2 seconds\n";

// Output files left at juce::File() mean the output was not asked for, and parse and run compare
// against that value. An unset seconds makes run derive the length from the input.
struct Options
{
    juce::File plugin, input, midiOut, wavOut;
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
    std::optional<double> seconds;
};

// Accepts only digits and dots, so a sign, an exponent or a space rejects the text, and the bounds
// are inclusive. Example: "48000" against 8000 to 384000 gives 48000, while "7999" and "-1" give
// nothing.
std::optional<double> number (const juce::String& text, double low, double high)
{
    if (! text.containsOnly ("0123456789.") || text.isEmpty())
        return std::nullopt;

    const auto value = text.getDoubleValue();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// One row of numericOptions: whole asks for an integer, range is the wording used in the error,
// and store writes the checked value into Options.
struct NumericOption
{
    const char* name;
    double low, high;
    bool whole;
    const char* range;
    void (*store) (Options&, double);
};

// Example: "--block-size 256.5" passes number but fails the whole check, so parse fails with
// "--block-size takes a whole number from 1 to 65536".
const NumericOption numericOptions[] = {
    { "--sample-rate", 8000.0, 384000.0, false, "8000 to 384000 Hz", [] (Options& o, double v) { o.sampleRate = v; } },
    { "--block-size", 1.0, 65536.0, true, "a whole number from 1 to 65536", [] (Options& o, double v) { o.blockSize = static_cast<int> (v); } },
    { "--tempo", 1.0, 999.0, false, "1 to 999 BPM", [] (Options& o, double v) { o.bpm = v; } },
    { "--length", 0.001, 3600.0, false, "up to 3600 seconds", [] (Options& o, double v) { o.seconds = v; } },
};

const NumericOption* findNumericOption (const juce::String& name)
{
    for (const auto& option : numericOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

// Every argument beginning with "--" takes the next argument as its value, even when that is
// another option. Positional arguments may sit anywhere, a repeated option keeps its last value,
// and relative paths resolve against the working directory.
bool parse (const juce::StringArray& args, Options& options, juce::String& error)
{
    juce::StringArray positional;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (! arg.startsWith ("--"))
        {
            positional.add (arg);
            continue;
        }

        if (i + 1 >= args.size())
        {
            error = arg + " needs a value";
            return false;
        }
        const auto value = args[++i];
        const auto cwd = juce::File::getCurrentWorkingDirectory();

        if (arg == "--midi-out")
            options.midiOut = cwd.getChildFile (value);
        else if (arg == "--wav-out")
            options.wavOut = cwd.getChildFile (value);
        else if (const auto* numeric = findNumericOption (arg))
        {
            const auto parsed = number (value, numeric->low, numeric->high);
            if (! parsed || (numeric->whole && *parsed != std::floor (*parsed)))
            {
                error = arg + " takes " + numeric->range;
                return false;
            }
            numeric->store (options, *parsed);
        }
        else
        {
            error = "unknown option " + arg;
            return false;
        }
    }

    if (positional.size() != 2)
    {
        error = "expected a plug-in and a MIDI file";
        return false;
    }
    if (options.midiOut == juce::File() && options.wavOut == juce::File())
    {
        error = "nothing to write: give --midi-out, --wav-out or both";
        return false;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    options.plugin = cwd.getChildFile (positional[0]);
    options.input = cwd.getChildFile (positional[1]);
    return true;
}

std::unique_ptr<juce::AudioFormatWriter> openWav (const juce::File& file, double sampleRate, int channels,
                                                  juce::String& error)
{
    // A JUCE FileOutputStream opens an existing file at its end, so rewinding and truncating make
    // the WAV replace the file instead of extending it.
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk() || ! stream->setPosition (0) || stream->truncate().failed())
    {
        error = "cannot write " + file.getFullPathName();
        return {};
    }

    // Writes 24-bit samples with no metadata. When the writer is null (for example, a channel
    // count the format refuses), the stream is still owned here and is freed on return.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (channels), 24, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write a " + juce::String (channels) + "-channel WAV file";
        return {};
    }
    stream.release(); // the writer owns it now
    return writer;
}

int fail (const juce::String& message)
{
    std::cerr << "orvex-render: " << message << "\n";
    return 1;
}

int run (const juce::StringArray& args)
{
    Options options;
    juce::String error;

    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usage;
        return 0;
    }
    if (! parse (args, options, error))
        return fail (error + "\n" + usage);

    std::vector<Kelo::Host::TimedMidi> events;
    if (! Kelo::Host::readMidiFile (options.input, options.bpm, options.sampleRate, events, error))
        return fail (error);

    // Example at 48000 Hz: --length 1.5 gives 72000. Without it, a last event at sample 96000
    // gives 96000 + 96000 = 192000, and an empty input gives 96000, which is two seconds of tail.
    const auto endSample = options.seconds
                               ? static_cast<juce::int64> (std::llround (*options.seconds * options.sampleRate))
                               : (events.empty() ? 0 : events.back().sample) + static_cast<juce::int64> (2.0 * options.sampleRate);

    auto session = Kelo::Host::PluginSession::load (options.plugin, options.sampleRate, options.blockSize, error);
    if (session == nullptr)
        return fail (error);

    std::unique_ptr<juce::AudioFormatWriter> wav;
    if (options.wavOut != juce::File())
    {
        // The WAV's channel count comes from the loaded plug-in, so the file is opened only after
        // loading succeeds.
        const auto channels = session->plugin().getTotalNumOutputChannels();
        if (channels == 0)
            return fail ("the plug-in has no audio output to write");

        wav = openWav (options.wavOut, options.sampleRate, channels, error);
        if (wav == nullptr)
            return fail (error);
    }

    // Each block's result is ANDed in after its write, so every block is still written but a
    // single failure leaves the flag false for the check after closing.
    bool audioWritten = true;
    session->render (events, endSample, [&] (const juce::AudioBuffer<float>& block)
    {
        if (wav != nullptr)
            audioWritten = wav->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()) && audioWritten;
    });

    if (wav != nullptr)
    {
        wav.reset(); // flushes and completes the header
        if (! audioWritten)
            return fail ("cannot write " + options.wavOut.getFullPathName());
    }

    // Written after the whole render from the recorded output, converting its absolute samples
    // back with the same tempo and rate the input was read with.
    if (options.midiOut != juce::File()
        && ! Kelo::Host::writeMidiFile (session->recordedMidi(), options.bpm, options.sampleRate, options.midiOut, error))
        return fail (error);

    std::cout << "rendered " << juce::String (static_cast<double> (endSample) / options.sampleRate, 3)
              << " s of " << options.input.getFileName() << " through " << session->plugin().getName()
              << ": " << session->recordedMidi().size() << " MIDI events out\n";
    return 0;
}
} // namespace

// Arguments skip argv[0] and are read as UTF-8. run's result is the exit code: 0 on success or
// help, 1 on any failure.
int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // The main thread is the host's message thread: plug-ins are loaded, driven and freed on it.
    juce::ScopedJuceInitialiser_GUI juce;
    return run (args);
}
