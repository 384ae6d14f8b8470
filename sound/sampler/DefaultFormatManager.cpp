/*
 * Holds the process-wide audio format list and chooses a reader for each stream by the stream's
 * concrete type. File streams go by extension, the project's file-reader streams are tried as TRZN
 * then Ogg Vorbis, and the rest go through the whole list.
 */
#include "sound/sampler/DefaultFormatManager.h"

#include "core/Singleton.h"
#include "core/files/FileReaderStream.h"
#include "sound/formats/TRZN.h"

namespace Kelo::Audio
{
DefaultFormatManager::DefaultFormatManager()
{
    registerBasicFormats();
    // false: TRZN is added without becoming the default format, so WAV stays the default.
    registerFormat (new Formats::TRZN::Format(), false);
}

juce::AudioFormatManager& DefaultFormatManager::getInstance()
{
    return *Singleton::get<DefaultFormatManager>();
}

std::unique_ptr<juce::AudioFormatReader> DefaultFormatManager::createReaderFor (std::unique_ptr<juce::InputStream> stream)
{
    using Reader = std::unique_ptr<juce::AudioFormatReader>;

    if (stream == nullptr)
        return {};

    if (auto* fileStream = dynamic_cast<juce::FileInputStream*> (stream.get()))
    {
        const auto extension = fileStream->getFile().getFileExtension();

        // The named format alone decides: a ".flac" or ".trzn" file that is something else is
        // not handed to the other formats.
        if (extension.containsIgnoreCase ("flac"))
            return Reader (juce::FlacAudioFormat().createReaderFor (stream.release(), true));

        if (extension.containsIgnoreCase ("trzn"))
            return Reader (Formats::TRZN::Format().createReaderFor (stream.release(), true));
    }
    else if (dynamic_cast<Files::FileReaderStream*> (stream.get()) != nullptr)
    {
        // The stream is lent without ownership so that a refused stream can still go to Ogg
        // Vorbis; ownership moves only once TRZN accepts it.
        if (auto* reader = Formats::TRZN::Format().createReaderFor (stream.get(), false))
        {
            stream.release();
            return Reader (reader);
        }

        return Reader (juce::OggVorbisAudioFormat().createReaderFor (stream.release(), true));
    }

    // The qualified call reaches the base class's search rather than this static overload.
    return Reader (getInstance().juce::AudioFormatManager::createReaderFor (std::move (stream)));
}

} // namespace Kelo::Audio
