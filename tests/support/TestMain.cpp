// Shared main of every test binary: private user folders, then JUCE, then the tests.
#include <gtest/gtest.h>

#include "core/links/Addresses.h"
#include "core/links/Launcher.h"
#include "tests/support/PrivateHome.h"

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    Kelo::Test::PrivateHome home;
    testing::InitGoogleTest (&argc, argv);

    // No test reaches the maker's servers or starts a browser: addresses are empty and links
    // are refused unless a test puts its own loopback address or launcher in place.
    const Kelo::Links::ScopedAddresses noAddresses ({ {}, {}, {}, {} });
    const Kelo::Links::ScopedLauncher noBrowser ([] (const juce::URL&) { return false; });

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    return result;
}
