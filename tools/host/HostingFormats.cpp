// JUCE's VST 3 and VST 2 hosting code, compiled here with JUCE_PLUGINHOST_VST3 and
// JUCE_PLUGINHOST_VST switched on for this file only. The project's one compiled copy of JUCE
// (the plug-in's shared code) is built without hosting, and these switches change nothing there
// but whether the two format classes exist, so the rest of JUCE is linked from that copy.
//
// What follows repeats the preamble of JUCE's own juce_audio_processors.cpp that the two format
// sources rely on.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/utsname.h>
#undef KeyPress

#if ! (JUCE_PLUGINHOST_VST3 && JUCE_PLUGINHOST_VST)
 #error "This file needs JUCE_PLUGINHOST_VST3=1 and JUCE_PLUGINHOST_VST=1"
#endif

#include "tools/host/HostingFormats.h"

namespace juce
{
static bool arrayContainsPlugin (const OwnedArray<PluginDescription>& list, const PluginDescription& desc)
{
    for (auto* p : list)
        if (p->isDuplicateOf (desc))
            return true;

    return false;
}

// Same as JUCE's own copy in juce_audio_processors.cpp, which the format sources call.
template <typename Callback>
void callOnMessageThread (Callback&& callback)
{
    if (MessageManager::getInstance()->existsAndIsLockedByCurrentThread())
    {
        callback();
        return;
    }

    WaitableEvent completionEvent;

    MessageManager::callAsync ([&callback, &completionEvent]
                               {
                                   callback();
                                   completionEvent.signal();
                               });

    completionEvent.wait();
}
} // namespace juce

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VSTPluginFormat.cpp>
#include <juce_audio_processors/format_types/juce_VST3PluginFormat.cpp>

namespace Kelo::Host
{
void addHostingFormats (juce::AudioPluginFormatManager& manager)
{
    manager.addFormat (new juce::VST3PluginFormat());
    manager.addFormat (new juce::VSTPluginFormat());
}
} // namespace Kelo::Host
