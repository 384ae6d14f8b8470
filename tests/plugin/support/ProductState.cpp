#include "tests/plugin/support/ProductState.h"

#include "frame/processor/SharedBase.h"

namespace Kelo::Test
{
nlohmann::json productState (const juce::MemoryBlock& hostState)
{
    auto block = hostState;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        if (auto* component = xml->getChildByName ("IComponent"))
        {
            block.reset();
            block.fromBase64Encoding (component->getAllSubText());
        }
    }

    // The product's block starts with its magic word and says how long its JSON is; what a
    // wrapper writes after it does not matter.
    const char magic[] = { 'V', 'C', '2', '!' };
    const auto* bytes = static_cast<const char*> (block.getData());
    const auto size = block.getSize();

    for (size_t i = 0; i + sizeof (magic) < size; ++i)
        if (std::equal (magic, magic + sizeof (magic), bytes + i))
            return Audio::Plugin::readJsonFromBinary (bytes + i, size - i);

    return {};
}

nlohmann::json savedProductState (HostedPlugin& hosted)
{
    return productState (hosted.saveState());
}

} // namespace Kelo::Test
