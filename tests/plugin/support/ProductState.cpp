#include "tests/plugin/support/ProductState.h"

#include "core/json/Json.h"
#include "frame/processor/SharedBase.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace Kelo::Test
{
namespace
{
/** The block a wrapper stores for the plug-in: the VST 3 component's state inside JUCE's XML,
    else the bytes as they are (VST 2 keeps its FXB bank). */
juce::MemoryBlock pluginBlock (const juce::MemoryBlock& hostState)
{
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        if (auto* component = xml->getChildByName ("IComponent"))
        {
            juce::MemoryBlock block;
            block.fromBase64Encoding (component->getAllSubText());
            return block;
        }
    }
    return hostState;
}

/** Where the product's block starts inside what a wrapper stored: it starts with its magic word
    and says how long its JSON is; what a wrapper writes around it does not matter. */
std::optional<size_t> findProductBlock (const juce::MemoryBlock& block)
{
    const char magic[] = { 'V', 'C', '2', '!' };
    const auto* bytes = static_cast<const char*> (block.getData());
    const auto size = block.getSize();

    for (size_t i = 0; i + sizeof (magic) < size; ++i)
        if (std::equal (magic, magic + sizeof (magic), bytes + i))
            return i;

    return std::nullopt;
}

/** The block with the product's block at `at` replaced by `product`. */
juce::MemoryBlock splice (const juce::MemoryBlock& block, size_t at, const juce::MemoryBlock& product)
{
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= (uint32_t) bytes[at + 4 + (size_t) i] << (8 * i);
    const auto end = std::min (block.getSize(), at + 8 + length + 1);

    juce::MemoryBlock out (bytes, at);
    out.append (product.getData(), product.getSize());
    out.append (bytes + end, block.getSize() - end);
    return out;
}

/** A VST 2 bank of one chunk, as JUCE's host writes it: "CcnK", ..., "FBCh", the chunk's size
    (big-endian) at byte 156 and the chunk from byte 160. */
constexpr size_t fxbChunkSizeAt = 156, fxbChunkAt = 160;

bool isChunkBank (const juce::MemoryBlock& block)
{
    return block.getSize() >= fxbChunkAt && std::memcmp (block.getData(), "CcnK", 4) == 0
           && std::memcmp (static_cast<const char*> (block.getData()) + 8, "FBCh", 4) == 0;
}
} // namespace

nlohmann::json productState (const juce::MemoryBlock& hostState)
{
    const auto block = pluginBlock (hostState);
    const auto at = findProductBlock (block);
    if (! at)
        return {};

    return Audio::Plugin::readJsonFromBinary (static_cast<const char*> (block.getData()) + *at, block.getSize() - *at);
}

nlohmann::json savedProductState (HostedPlugin& hosted)
{
    return productState (hosted.saveState());
}

juce::MemoryBlock withProductState (const juce::MemoryBlock& hostState, const nlohmann::json& product)
{
    juce::MemoryBlock envelope;
    Audio::Plugin::copyJsonToBinary (Json::dump (product, 0), envelope);

    const auto block = pluginBlock (hostState);
    const auto at = findProductBlock (block);
    if (! at)
        return {};

    auto replaced = splice (block, *at, envelope);

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        auto* component = xml->getChildByName ("IComponent");
        component->deleteAllTextElements();
        component->addTextElement (replaced.toBase64Encoding());
        juce::MemoryBlock out;
        juce::AudioProcessor::copyXmlToBinary (*xml, out);
        return out;
    }

    if (isChunkBank (replaced))
    {
        const auto chunkSize = (uint32_t) (replaced.getSize() - fxbChunkAt);
        auto* bytes = static_cast<uint8_t*> (replaced.getData());
        for (int i = 0; i < 4; ++i)
            bytes[fxbChunkSizeAt + (size_t) i] = (uint8_t) (chunkSize >> (8 * (3 - i)));
    }

    return replaced;
}

} // namespace Kelo::Test
