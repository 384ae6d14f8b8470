#include "core/json/Json.h"

#include "core/files/Files.h"

#include <cstring>

namespace Kelo::Json
{
//==============================================================================
Saver::Saver (Context c, std::string nodeName) : Reflector (c), name (std::move (nodeName)) {}

Reflector* Saver::child (const std::string& childName)
{
    children.push_back (std::make_unique<Saver> (context, childName));
    return children.back().get();
}

Reflector* Saver::child (int)
{
    return nullptr;
}

Reflector* Saver::appendChild (const std::string&)
{
    // Array elements are unnamed children of a node whose own value is an array.
    json = nlohmann::json::array();
    return child (std::string());
}

void Saver::writeValue (const std::string& key, const ReflectorValue& value)
{
    nlohmann::json v;
    switch (value.type)
    {
        case ReflectorValue::boolean: v = value.b; break;
        case ReflectorValue::integer: v = value.i; break;
        case ReflectorValue::real:    v = value.d; break;
        case ReflectorValue::text:    v = value.s; break;
        case ReflectorValue::none:    break;
    }

    if (json.is_null())
        json = nlohmann::json::object();

    if (json.is_object())
        json[key] = std::move (v); // a value written into an array or scalar node is dropped
}

void Saver::toJson (nlohmann::json& output, nlohmann::json* parent) const
{
    output = json;

    for (auto& c : children)
    {
        nlohmann::json childOut;
        c->toJson (childOut, &output);
    }

    if (parent == nullptr)
        return;

    if (parent->is_array())
        parent->push_back (output);
    else if (parent->is_null() || parent->is_object())
        (*parent)[name] = output;
}

nlohmann::json Saver::toJson() const
{
    nlohmann::json out;
    toJson (out, nullptr);
    return out;
}

//==============================================================================
Loader::Loader (Context c, const nlohmann::json* value) : Reflector (c), json (value) {}

Reflector* Loader::makeChild (const nlohmann::json* v)
{
    ownedChild = std::make_unique<Loader> (context, v);
    return ownedChild.get();
}

Reflector* Loader::child (const std::string& childName)
{
    if (json == nullptr || ! json->is_object())
        return nullptr;

    auto it = json->find (childName);
    return it == json->end() ? nullptr : makeChild (&*it);
}

Reflector* Loader::child (int index)
{
    if (json == nullptr || index < 0)
        return nullptr;

    if (json->is_array())
        return (size_t) index < json->size() ? makeChild (&(*json)[(size_t) index]) : nullptr;

    if (json->is_object())
    {
        if ((size_t) index >= json->size())
            return nullptr;

        auto it = json->begin();
        std::advance (it, index);
        return makeChild (&*it);
    }

    // A scalar reads as a list of itself.
    return (index == 0 && ! json->is_null()) ? makeChild (json) : nullptr;
}

Reflector* Loader::appendChild (const std::string& childName)
{
    return child (childName);
}

ReflectorValue Loader::readValue (const std::string& key)
{
    if (json == nullptr || ! json->is_object())
        return {};

    auto it = json->find (key);
    if (it == json->end())
        return {};

    switch (it->type())
    {
        case nlohmann::json::value_t::number_float:    return ReflectorValue (it->get<double>());
        case nlohmann::json::value_t::boolean:         return ReflectorValue (it->get<bool>());
        case nlohmann::json::value_t::number_integer:  return ReflectorValue ((int64_t) it->get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: return ReflectorValue ((int64_t) it->get<uint64_t>());
        case nlohmann::json::value_t::string:          return ReflectorValue (it->get<std::string>());
        default:                              return {};
    }
}

std::string Loader::keyAt (int index)
{
    if (json == nullptr || ! json->is_object() || index < 0 || (size_t) index >= json->size())
        return {};

    auto it = json->begin();
    std::advance (it, index);
    return it.key();
}

int Loader::size()
{
    if (json != nullptr && (json->is_object() || json->is_array()))
        return (int) json->size();

    return 0;
}

//==============================================================================
std::string dump (const nlohmann::json& value, int indent)
{
    return value.dump (indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace
{
/** Whether the text's arrays and objects nest at most maxDepth deep: one pass over the brackets
    outside strings, with no recursion, so any text can be measured. The parser tokenises
    strings the same way up to its first error, where it stops, so it never sees deeper
    nesting than this counts. */
bool nestsWithinCap (const char* data, size_t size)
{
    int depth = 0;
    bool inString = false;

    for (size_t i = 0; i < size; ++i)
    {
        const char c = data[i];

        if (inString)
        {
            if (c == '\\')
                ++i; // the escaped character never ends the string
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth; // a stray closer is a parse error anyway: it must not hide nesting after it
        }
    }

    return true;
}
} // namespace

nlohmann::json parse (const char* data, size_t size)
{
    if (data == nullptr)
        return {};

    if (auto* zero = static_cast<const char*> (std::memchr (data, 0, size)))
        size = (size_t) (zero - data);

    // Refused before parsing: a deep value would overflow the stack when it is copied.
    if (! nestsWithinCap (data, size))
        return {};

    auto result = nlohmann::json::parse (data, data + size, nullptr, false);
    if (result.is_discarded())
        return {};

    return result;
}

nlohmann::json parse (const std::string& text)
{
    return parse (text.data(), text.size());
}

nlohmann::json readFile (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.existsAsFile() || ! file.loadFileAsData (block))
        return {};

    return parse (static_cast<const char*> (block.getData()), block.getSize());
}

bool writeFile (const nlohmann::json& value, const juce::File& file)
{
    const auto text = dump (value, 4);
    return Files::replaceFileContent (file, text.data(), text.size());
}

juce::String getString (const nlohmann::json& value, const std::string& key)
{
    if (! value.is_object())
        return {};

    auto it = value.find (key);
    if (it == value.end() || ! it->is_string())
        return {};

    const auto& s = it->get_ref<const std::string&>();
    return juce::String::fromUTF8 (s.data(), (int) s.size());
}

} // namespace Kelo::Json
