#pragma once

#include "frame/processor/Editor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Audio::Plugin
{
/** The plug-in object the format wrappers create: the product processor with its editor.
    EditorType is the product editor, a component built from the processor's state; the host
    gets it inside the editor frame (StateEditor). Message thread for createEditor; the host
    owns and deletes the editor, before the processor. */
template <typename ProcessorType, typename EditorType>
class WithEditor : public ProcessorType
{
public:
    using ProcessorType::ProcessorType;

    /** First of all: neither a restore waiting for the message thread nor the shared timer's
        tick that tells the host about changed values may reach the product's members while
        they are destroyed. */
    ~WithEditor() override
    {
        this->stopHostAnnouncements();
        this->cancelPendingRestore();
    }

    juce::AudioProcessorEditor* createEditor() override
    {
        return new StateEditor<ProcessorType, EditorType> (static_cast<ProcessorType&> (*this));
    }
};

} // namespace Kelo::Audio::Plugin
