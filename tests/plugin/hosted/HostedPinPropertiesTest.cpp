// The project's host asks a VST 2 plug-in for its channels' pin properties into a structure of
// its own declaration (tools/host/vst2). That declaration must hold everything a plug-in built
// on JUCE writes there: JUCE's wrapper copies up to 9 bytes into the 8-byte short label, which
// the reserved tail of the original headers absorbs.
#include "tests/plugin/support/HostedPlugin.h"

// The host's declaration, as tools/host compiles it.
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
using Kelo::Test::HostedPlugin;
using Kelo::Test::PluginFormat;

TEST (HostedVst2Pins, ThePinPropertiesTheHostDeclaresHoldWhatThePluginWrites)
{
    HostedPlugin hosted (PluginFormat::vst2);
    ASSERT_TRUE (hosted.loaded());

    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
        AEffect* effect = nullptr;
    } visitor;
    hosted.plugin().getExtensions (visitor);
    auto* const effect = visitor.effect;
    ASSERT_NE (effect, nullptr);

    // Whatever the plug-in writes past the host's structure lands in the guard.
    struct Guarded
    {
        VstPinProperties properties;
        unsigned char guard[64];
    };

    struct Case
    {
        int opcode;
        int channel;
        const char* label;
    };
    const Case cases[] {
        { effGetInputProperties, 0, "Input L" },
        { effGetInputProperties, 1, "Input R" },
        { effGetOutputProperties, 0, "Output L" },
        { effGetOutputProperties, 1, "Output R" },
    };

    for (const auto& c : cases)
    {
        Guarded pin;
        std::memset (&pin, 0xAA, sizeof (pin));

        ASSERT_EQ (effect->dispatcher (effect, c.opcode, c.channel, 0, &pin.properties, 0.0f), 1) << c.label;
        EXPECT_STREQ (pin.properties.label, c.label);
        EXPECT_EQ (std::string (pin.properties.shortLabel, strnlen (pin.properties.shortLabel, sizeof (pin.properties.shortLabel))),
                   c.label);
        EXPECT_TRUE (std::all_of (std::begin (pin.guard), std::end (pin.guard), [] (unsigned char b) { return b == 0xAA; }))
            << c.label << ": the plug-in wrote past the host's structure";
    }
}
} // namespace
