#pragma once

#include "frame/parameters/DefaultGesture.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace Kelo::Sequencer
{
/** The internal tempo, used when the host gives none. Written on the message thread (editor,
    preset and state loading) and on the audio thread, where the transport stores the host's
    tempo into it every block so the internal clock goes on at the host's last tempo; read by
    the audio thread (internal transport) and the editor. `bpm` is atomic and every setter
    keeps it within [1, 999]. */
class BPMParameter : public Parameters::DefaultGesture
{
public:
    static constexpr float minBpm = 1.0f;
    static constexpr float maxBpm = 999.0f;
    static constexpr float defaultBpm = 100.0f;

    /** 1 to 999 with the skew that puts 150 bpm at the middle. */
    static juce::NormalisableRange<float> getRange();

    float getValue() override;
    /** Maps through the range and stores the result as is, without snapping. */
    void setValueNotifyingHost (float normalised) override;
    /** The tempo cut towards zero: 120 for 120.7. */
    juce::String getCurrentText() override;
    /** The text the tempo at that normalised value would show. */
    juce::String getTextForValue (float normalised) override;
    /** The text's leading number taken to the nearest 0.0001 (halves up), within [1, 999]. */
    void setFromText (const juce::String& text) override;
    float getPlainValue() override;
    /** The normalised value of 100 bpm. */
    float getDefaultValue() override;

    /** Stored as text under "value" with its full precision, so 120.5 comes back as 120.5
        (the shown text is cut to whole beats). Loading a missing key, or a text without a
        number, leaves the tempo as it was. */
    void reflect (Reflector& r) override;

    float getBpm() const noexcept { return bpm.load(); }
    void setBpm (float newBpm) noexcept;

private:
    std::atomic<float> bpm { defaultBpm };
};

} // namespace Kelo::Sequencer
