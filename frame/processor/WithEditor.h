#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <type_traits>

namespace Kelo::Audio::Plugin
{
/** The plug-in object the format wrappers create: the product processor with its editor.
    EditorType is a juce::AudioProcessorEditor built from the processor. Message thread for
    createEditor; the host owns and deletes the editor, before the processor. */
template <typename ProcessorType, typename EditorType>
class WithEditor : public ProcessorType
{
    static_assert (std::is_base_of_v<juce::AudioProcessorEditor, EditorType>, "the editor is a processor editor");

public:
    using ProcessorType::ProcessorType;

    /** First of all: a restore waiting for the message thread must not reach the product's
        members while they are destroyed. */
    ~WithEditor() override { this->cancelPendingRestore(); }

    juce::AudioProcessorEditor* createEditor() override
    {
        return new EditorType (static_cast<ProcessorType&> (*this));
    }
};

} // namespace Kelo::Audio::Plugin
