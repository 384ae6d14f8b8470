#pragma once

#include "tests/plugin/support/HostedPlugin.h"

#include <nlohmann/json.hpp>

namespace Kelo::Test
{
/** The product's own state inside what a host saved of the plug-in: JUCE's VST 3 host wraps the
    component's state in XML (base64), its VST 2 host in an FXB bank; inside either lies the
    product's block (a header and JSON). Null when no such block is found. */
nlohmann::json productState (const juce::MemoryBlock& hostState);

/** productState() of what the host saves of the plug-in now. */
nlohmann::json savedProductState (HostedPlugin& hosted);

/** What a host saved of the plug-in, with the product's block replaced by one holding
    `product`, and the wrapper's framing around it kept: as a project file edited by hand, or
    written by another program, reaches the plug-in. Empty when no product block is found. */
juce::MemoryBlock withProductState (const juce::MemoryBlock& hostState, const nlohmann::json& product);

} // namespace Kelo::Test
