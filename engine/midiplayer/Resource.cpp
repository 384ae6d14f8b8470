/*
 * Converts a resource type to and from its stored text; a value outside the enum writes as "None",
 * and unrecognised text leaves the type unchanged.
 */
#include "engine/midiplayer/Resource.h"

namespace Kelo::Resources
{
juce::String toText (Type type)
{
    switch (type)
    {
        case Type::Binary: return "Binary";
        case Type::SharedBinary: return "SharedBinary";
        case Type::None: break;
    }

    return "None";
}

bool fromText (const juce::String& text, Type& type)
{
    for (auto t : { Type::None, Type::Binary, Type::SharedBinary })
        if (text == toText (t))
        {
            type = t;
            return true;
        }

    return false;
}

} // namespace Kelo::Resources
