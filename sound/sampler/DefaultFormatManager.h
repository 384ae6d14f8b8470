#pragma once

#include "sound/sampler/FileReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Kelo::Audio
{
/** The process-wide audio format list: JUCE's basic formats as registerBasicFormats adds them
    (WAV first and the default, then AIFF, FLAC, Ogg Vorbis and whatever else the platform
    brings), then the TRZN format. Created on first use, deleted at shutdown. */
class DefaultFormatManager final : public juce::AudioFormatManager
{
public:
    DefaultFormatManager();

    /** The list, created on first use. Not for the audio thread. */
    static juce::AudioFormatManager& getInstance();

    /** Chooses the format for the stream and returns its reader, or none. Always takes the
        stream: the reader owns it, or it has been deleted.
        - A juce::FileInputStream whose file extension contains "flac" (any case) is read by
          FLAC only, one containing "trzn" by TRZN only; other extensions go on as below.
        - A Kelo::Files::FileReaderStream is tried as TRZN, then as Ogg Vorbis.
        - Anything else is offered to every format of the list in order, the stream set back
          to its position after each refusal.
        Runs on whichever thread opens a source; format objects keep no state while they
        make readers, so no lock is held during the search. */
    static std::unique_ptr<juce::AudioFormatReader> createReaderFor (std::unique_ptr<juce::InputStream> stream);
};

} // namespace Kelo::Audio
