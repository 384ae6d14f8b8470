#pragma once

#include "core/json/Json.h"
#include "core/resources/BinaryRegistry.h"

namespace Orvex::Test
{
/** A file of the group "BinaryData" parsed as the asset scheme parses it; null when the file is
    missing or not valid JSON. */
inline nlohmann::json readEmbeddedJson (const char* fileName)
{
    const auto info = Kelo::Binaries::getResource (fileName, "BinaryData");
    if (info.data == nullptr)
        return {};
    return Kelo::Json::parse (info.data, (size_t) info.size);
}
} // namespace Orvex::Test
