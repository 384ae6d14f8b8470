// Sample sources over files and embedded data, and the choice of the format that reads them.
#include "TrznTestFiles.h"

#include "core/files/FileReaderStream.h"
#include "core/files/Files.h"
#include "sound/sampler/DefaultFormatManager.h"
#include "sound/sampler/SampleSource.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kelo;
using namespace Kelo::Audio;
using namespace Kelo::Audio::Sampler;

namespace
{
/** A second of audio (or length samples) in one of JUCE's formats: channel c holds a ramp
    of its own, so channels and positions can be told apart. */
juce::MemoryBlock encode (juce::AudioFormat& format, int channels, int length, double rate = 44100.0, int bits = 16, int quality = 0)
{
    // The writer is scoped to the inner block so it is destroyed, finishing the stream into data,
    // before the block is returned.
    juce::MemoryBlock data;
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::MemoryOutputStream (data, false), rate, (unsigned int) channels, bits, {}, quality));
        // An empty block comes back when the format cannot write these settings.
        if (writer == nullptr)
            return {};

        juce::AudioBuffer<float> buffer (channels, length);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, (c == 0 ? 0.5f : -0.25f) * (float) ((i % 100) / 100.0));
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
    }
    return data;
}

juce::MemoryBlock wav (int channels = 2, int length = 1000) { juce::WavAudioFormat f; return encode (f, channels, length); }
juce::MemoryBlock flac() { juce::FlacAudioFormat f; return encode (f, 2, 1000); }
// The Ogg Vorbis data is a full second at 44100 Hz with quality option index 4.
juce::MemoryBlock ogg() { juce::OggVorbisAudioFormat f; return encode (f, 2, 44100, 44100.0, 16, 4); }
// The same channel count, length and third argument are passed to randomChannels in
// EmbeddedTrznIsReadInPlace, so that test can predict the samples.
juce::MemoryBlock trzn() { return Kelo::Test::writeTrzn (16, Kelo::Test::randomChannels (2, 1000, 1)); }
// The garbage data is 500 bytes of 'x', with no header any format could accept.
juce::MemoryBlock garbage() { return juce::MemoryBlock (std::string (500, 'x').data(), 500); }

juce::File folder()
{
    // The path is computed once, but the directory is created on every call in case it was
    // removed.
    static const auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("sources");
    f.createDirectory();
    return f;
}

juce::File fileWith (const juce::String& name, const juce::MemoryBlock& data)
{
    auto f = folder().getChildFile (name);
    // replaceWithData overwrites the file, so a case that reuses a file name gets fresh content.
    f.replaceWithData (data.getData(), data.getSize());
    return f;
}

juce::String formatOf (std::unique_ptr<juce::AudioFormatReader> reader)
{
    // A missing reader becomes the text "none", so every case compares strings.
    return reader != nullptr ? reader->getFormatName() : juce::String ("none");
}

juce::String formatOfFile (const juce::File& file)
{
    // The file goes through a URL and the project's input source before the format manager chooses
    // a reader.
    return formatOf (DefaultFormatManager::createReaderFor (Files::createInputSource (juce::URL (file))));
}

/** An embedded file: the bytes live in the static list for the rest of the process. */
Binaries::BinaryInfo embedded (const juce::String& name, const juce::MemoryBlock& data)
{
    static std::vector<std::unique_ptr<juce::MemoryBlock>> keep;
    // Each block is held by unique_ptr, so its bytes stay at the same address when the vector
    // grows.
    keep.push_back (std::make_unique<juce::MemoryBlock> (data));
    return { name, (int) data.getSize(), static_cast<const char*> (keep.back()->getData()) };
}
} // namespace

//==============================================================================
TEST (ReaderChoice, FormatManagerHoldsJuceBasicFormatsThenTrznAsTheLast)
{
    auto& manager = DefaultFormatManager::getInstance();
    // Both calls return the same object.
    EXPECT_EQ (&manager, &DefaultFormatManager::getInstance());

    juce::AudioFormatManager basics;
    basics.registerBasicFormats();

    // The manager holds exactly one format more than JUCE's basic list, keeps the same order, puts
    // TRZN last and keeps WAV as the default.
    ASSERT_EQ (manager.getNumKnownFormats(), basics.getNumKnownFormats() + 1);
    for (int i = 0; i < basics.getNumKnownFormats(); ++i)
        EXPECT_EQ (manager.getKnownFormat (i)->getFormatName(), basics.getKnownFormat (i)->getFormatName());
    EXPECT_EQ (manager.getKnownFormat (manager.getNumKnownFormats() - 1)->getFormatName(), "TRZN");
    EXPECT_EQ (manager.getDefaultFormat()->getFormatName(), "WAV file");
}

TEST (ReaderChoice, FilesAreReadByTheFormatTheirExtensionNamesElseByTheFirstThatAccepts)
{
    struct Case
    {
        const char* name;
        const char* fileName;
        juce::MemoryBlock data;
        const char* expected;
    };

    // A known extension picks its format alone, without falling back to the others. An unknown or
    // mismatched extension falls through the list in order, which is why WAV data named .aiff is
    // read as WAV.
    const Case cases[] = {
        { "WAV", "take.wav", wav(), "WAV file" },
        { "FLAC named in capitals goes straight to FLAC", "take.FLAC", flac(), "FLAC file" },
        { "the last extension counts", "take.flac.wav", wav(), "WAV file" },
        { "FLAC extension over WAV data: no other format is tried", "wrong.flac", wav(), "none" },
        { "TRZN", "take.trzn", trzn(), "TRZN" },
        { "TRZN in capitals", "TAKE.TRZN", trzn(), "TRZN" },
        { "TRZN extension over WAV data", "wrong.trzn", wav(), "none" },
        { "TRZN data under another extension is found after JUCE's formats", "take.bin", trzn(), "TRZN" },
        { "WAV data under an AIFF name: WAV is tried first", "take.aiff", wav(), "WAV file" },
        { "Ogg Vorbis through the list", "take.ogg", ogg(), "Ogg-Vorbis file" },
        { "nothing accepts garbage", "take.wav", garbage(), "none" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (formatOfFile (fileWith (c.fileName, c.data)), c.expected);
    }

    // Neither a missing file nor a null stream produces a reader.
    EXPECT_EQ (formatOfFile (folder().getChildFile ("missing.wav")), "none");
    EXPECT_EQ (formatOf (DefaultFormatManager::createReaderFor (nullptr)), "none");
}

TEST (ReaderChoice, EmbeddedDataAndTheSystemsOwnFileStreamFindTheirFormats)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
        const char* inMemory;
        const char* throughFileReaderStream;
    };

    // The system's file stream is tried as TRZN, then as Ogg Vorbis only.
    const Case cases[] = {
        { "TRZN", trzn(), "TRZN", "TRZN" },
        { "WAV", wav(), "WAV file", "none" },
        { "Ogg Vorbis", ogg(), "Ogg-Vorbis file", "Ogg-Vorbis file" },
        { "garbage", garbage(), "none", "none" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (formatOf (DefaultFormatManager::createReaderFor (std::make_unique<juce::MemoryInputStream> (c.data, true))), c.inMemory);

        const auto file = fileWith ("stream.data", c.data);
        EXPECT_EQ (formatOf (DefaultFormatManager::createReaderFor (std::make_unique<Files::FileReaderStream> (file))),
                   c.throughFileReaderStream);
    }
}

TEST (ReaderChoice, RefusingFormatsHandTheStreamOnAtItsStartingPosition)
{
    // TRZN data sits after 7 bytes of something else: the list's formats each see the stream
    // at position 7 and TRZN, the last, reads it from there.
    auto data = trzn();
    juce::MemoryBlock prefixed ("garbage", 7);
    prefixed.append (data.getData(), data.getSize());

    auto stream = std::make_unique<juce::MemoryInputStream> (prefixed, true);
    // The position is set before the stream is handed over, so every format starts reading from
    // byte 7.
    stream->setPosition (7);
    auto reader = DefaultFormatManager::createReaderFor (std::move (stream));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "TRZN");
    // The reader's length is the 1000 samples written by trzn().
    EXPECT_EQ (reader->lengthInSamples, 1000);
}

//==============================================================================
TEST (SampleSource, ValidFileReportsItsPropertiesAndReadsARange)
{
    auto source = std::make_shared<Source::Reader> (fileWith ("props.wav", wav (2, 1000)));
    EXPECT_EQ (source->getLength(), 0) << "nothing is known before the first look";

    ASSERT_TRUE (source->isValid());
    EXPECT_EQ (source->getSampleRate(), 44100.0);
    EXPECT_EQ (source->getNumChannels(), 2);
    EXPECT_EQ (source->getLength(), 1000);

    juce::AudioBuffer<float> buffer (1, 3);
    // The buffer starts as one channel of three samples. The read reshapes it to the source's two
    // channels and the range's ten samples.
    source->createSourceReader()->read (buffer, { 150, 160 });
    EXPECT_EQ (buffer.getNumChannels(), 2);
    EXPECT_EQ (buffer.getNumSamples(), 10);
    // Output 0 is position 150, where 150 % 100 = 50, giving 0.5 × 0.5.
    EXPECT_NEAR (buffer.getSample (0, 0), 0.5f * 0.5f, 1.0e-4f);
    // Output 9 is position 159, giving -0.25 × 0.59 on channel 1.
    EXPECT_NEAR (buffer.getSample (1, 9), -0.25f * 0.59f, 1.0e-4f);
}

TEST (SampleSource, IsValidOpensOnceAndEveryReaderOpensAgain)
{
    const auto file = fileWith ("once.wav", wav());
    Source::Reader source (file);
    ASSERT_TRUE (source.isValid());

    // The file is deleted after the first isValid, which shows that later calls do not reopen it.
    file.deleteFile();
    EXPECT_TRUE (source.isValid()) << "the first answer is kept";
    EXPECT_EQ (source.getLength(), 1000);

    juce::AudioBuffer<float> buffer (2, 10);
    source.createSourceReader()->read (buffer, { 0, 10 });
    EXPECT_EQ (buffer.getNumChannels(), 0) << "the reader opened the file again and found nothing";
    // The failed reopen also set length and rate back to zero, even though isValid kept its first
    // answer above.
    EXPECT_EQ (source.getLength(), 0);
    EXPECT_EQ (source.getSampleRate(), 0.0);
}

TEST (SampleSource, UnreadableSourcesAreInvalidWithEveryValueZero)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Source::Base> source;
    };

    // The cases cover a missing file, unreadable bytes, an extension that refuses its data, and
    // embedded records that are unreadable, empty or have a negative size.
    const Case cases[] = {
        { "missing file", std::make_shared<Source::Reader> (folder().getChildFile ("nothing-here.wav")) },
        { "garbage file", std::make_shared<Source::Reader> (fileWith ("garbage.wav", garbage())) },
        { "FLAC name over WAV data", std::make_shared<Source::Reader> (fileWith ("wrong2.flac", wav())) },
        { "embedded garbage", std::make_shared<Source::Reader> (embedded ("x.wav", garbage())) },
        { "embedded record without data", std::make_shared<Source::Reader> (Binaries::BinaryInfo {}) },
        { "embedded record with a negative size", std::make_shared<Source::Reader> (Binaries::BinaryInfo { "x", -5, "abc" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (c.source->isValid());
        EXPECT_EQ (c.source->getSampleRate(), 0.0);
        EXPECT_EQ (c.source->getNumChannels(), 0);
        EXPECT_EQ (c.source->getLength(), 0);

        juce::AudioBuffer<float> buffer (2, 10);
        c.source->createSourceReader()->read (buffer, { 0, 10 });
        // A read from an invalid source leaves a buffer with no channels.
        EXPECT_EQ (buffer.getNumChannels(), 0);
    }
}

TEST (SampleSource, EmbeddedTrznIsReadInPlace)
{
    const auto samples = Kelo::Test::randomChannels (2, 1000, 1);
    // keptBits gives the values the 16-bit TRZN data holds. Dividing by 0x7fffffff scales them to
    // floats, and every 97th sample of channel 1 is compared.
    const auto kept = Kelo::Test::keptBits (samples, 16);
    auto source = std::make_shared<Source::Reader> (embedded ("table.trzn", trzn()));
    ASSERT_TRUE (source->isValid());
    EXPECT_EQ (source->getLength(), 1000);

    juce::AudioBuffer<float> buffer;
    source->createSourceReader()->read (buffer, { 0, 1000 });
    ASSERT_EQ (buffer.getNumChannels(), 2);
    for (int i = 0; i < 1000; i += 97)
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), (float) kept[1][(size_t) i] / (float) 0x7fffffff) << i;
}

TEST (SampleSource, MonoSourceMakesTheBufferMonoAndEarlyPositionsAreSilent)
{
    // The source is mono with 500 samples.
    Source::Reader source (fileWith ("mono.wav", wav (1, 500)));
    juce::AudioBuffer<float> buffer (2, 64);
    // The range runs from position -20 to 30, so the buffer becomes one channel of 50 samples.
    source.createSourceReader()->read (buffer, { -20, 30 });

    ASSERT_EQ (buffer.getNumChannels(), 1);
    ASSERT_EQ (buffer.getNumSamples(), 50);
    // The first 20 outputs lie before position 0 and read as silence.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.0f) << i;
    // Output 30 is position 10, giving 0.5 × 0.1.
    EXPECT_NEAR (buffer.getSample (0, 30), 0.5f * 0.1f, 1.0e-4f);
}

TEST (SampleSource, SourceLongerThanAnIntCanCountIsRefusedNotTruncated)
{
    // An RF64 WAV whose size fields claim 2^33 + 4 bytes of 16-bit mono data: 2^32 + 2
    // samples, whose low 32 bits would read as a length of 2.
    juce::MemoryOutputStream out;
    // 2^33 + 4 bytes at 2 bytes per sample make the 2^32 + 2 samples the ds64 chunk reports.
    const juce::int64 dataBytes = (1ll << 33) + 4;
    out.write ("RF64", 4);
    // RF64 sets the 32-bit RIFF size to all ones and takes the real sizes from ds64.
    out.writeInt (-1);
    out.write ("WAVE", 4);
    out.write ("ds64", 4);
    // The ds64 chunk is 28 bytes long: three 64-bit sizes and a 32-bit table count of zero.
    out.writeInt (28);
    out.writeInt64 (dataBytes + 100); // RIFF size
    out.writeInt64 (dataBytes);       // data size
    out.writeInt64 (dataBytes / 2);   // sample count
    out.writeInt (0);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort (1);     // PCM
    out.writeShort (1);     // mono
    out.writeInt (44100);
    // The byte rate is 44100 × 2 bytes, and the block align that follows is 2 bytes for mono
    // 16-bit.
    out.writeInt (88200);
    out.writeShort (2);
    out.writeShort (16);
    out.write ("data", 4);
    // The data chunk's 32-bit size is all ones again, which points to the ds64 value.
    out.writeInt (-1);
    // Only 64 real samples follow, far fewer than the header claims.
    for (int i = 0; i < 64; ++i)
        out.writeShort ((short) (i * 100));

    juce::MemoryBlock data (out.getData(), out.getDataSize());
    auto reader = DefaultFormatManager::createReaderFor (std::make_unique<juce::MemoryInputStream> (data, true));
    ASSERT_NE (reader, nullptr);
    // This checks that the format reader accepts the header and reports more samples than an int
    // can count, so the refusal below comes from the source.
    ASSERT_GT (reader->lengthInSamples, (juce::int64) std::numeric_limits<int>::max()) << "the fixture claims a huge length";

    Source::Reader source (embedded ("huge.wav", data));
    // The same bytes, wrapped as an embedded source, are refused instead of being read with a
    // cut-down length.
    EXPECT_FALSE (source.isValid());
    EXPECT_EQ (source.getLength(), 0);
    EXPECT_EQ (source.getNumChannels(), 0);
}
