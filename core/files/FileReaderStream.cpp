/*
 * Wraps a juce::FileInputStream and passes every InputStream call straight to it, so length,
 * position, seeking and exhaustion are those of the inner stream.
 */
#include "core/files/FileReaderStream.h"

namespace Kelo::Files
{
FileReaderStream::FileReaderStream (const juce::File& fileToRead) : stream (fileToRead) {}

juce::int64 FileReaderStream::getTotalLength() { return stream.getTotalLength(); }
bool FileReaderStream::isExhausted() { return stream.isExhausted(); }
int FileReaderStream::read (void* destBuffer, int maxBytesToRead) { return stream.read (destBuffer, maxBytesToRead); }
juce::int64 FileReaderStream::getPosition() { return stream.getPosition(); }
bool FileReaderStream::setPosition (juce::int64 newPosition) { return stream.setPosition (newPosition); }

} // namespace Kelo::Files
