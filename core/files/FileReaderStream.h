#pragma once

#include <juce_core/juce_core.h>

namespace Kelo::Files
{
/** The system's own input stream over a local file. Audio reader choice recognises it and
    tries the TRZN and Ogg Vorbis formats on it. Used by one thread at a time. */
class FileReaderStream final : public juce::InputStream
{
public:
    explicit FileReaderStream (const juce::File& fileToRead);

    bool openedOk() const noexcept { return stream.openedOk(); }
    const juce::File& getFile() const noexcept { return stream.getFile(); }

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

private:
    juce::FileInputStream stream;
};

} // namespace Kelo::Files
