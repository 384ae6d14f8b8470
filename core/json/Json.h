#pragma once

#include "core/reflection/Reflector.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Kelo::Json
{
/** Collects a saving pass into a tree of named nodes and assembles one JSON value. Object
    members come out sorted by key; a node that received nothing is null. */
class Saver final : public Reflector
{
public:
    explicit Saver (Context c = Context(), std::string nodeName = {});

    bool isLoading() const override { return false; }
    Reflector* child (const std::string& name) override;
    Reflector* child (int index) override;
    Reflector* appendChild (const std::string& name) override;
    void writeValue (const std::string& name, const ReflectorValue& value) override;

    /** Assembles this node into output and, given a parent, places it there. */
    void toJson (nlohmann::json& output, nlohmann::json* parent) const;
    nlohmann::json toJson() const;

private:
    nlohmann::json json;
    std::string name;
    std::vector<std::unique_ptr<Saver>> children;
};

/** Walks an existing JSON value in a loading pass. The value is not modified; anything of
    an unexpected type reads as absent. */
class Loader final : public Reflector
{
public:
    Loader (Context c, const nlohmann::json* value);

    bool isLoading() const override { return true; }
    Reflector* child (const std::string& name) override;
    Reflector* child (int index) override;
    Reflector* appendChild (const std::string& name) override;
    ReflectorValue readValue (const std::string& name) override;
    std::string keyAt (int index) override;
    int size() override;

private:
    Reflector* makeChild (const nlohmann::json* v);

    const nlohmann::json* json;
    std::unique_ptr<Loader> ownedChild;
};

/** Saves an object through its reflect member. */
template <typename T>
nlohmann::json save (T& object, ReflectorContext context = ReflectorContext())
{
    Saver saver (context);
    reflectObject (saver, object);
    return saver.toJson();
}

/** Loads an object through its reflect member. Returns false, instead of throwing, when the
    pass could not complete; what it read before stays read. */
template <typename T>
bool load (T& object, const nlohmann::json& value, ReflectorContext context = ReflectorContext())
{
    try
    {
        Loader loader (context, &value);
        reflectObject (loader, object);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

/** Text of a JSON value; invalid UTF-8 in stored texts is replaced, never thrown. */
std::string dump (const nlohmann::json& value, int indent);

/** The deepest nesting of arrays and objects that parse accepts: far beyond any file of the
    product (about ten levels), and shallow enough that copying, printing or comparing a value,
    which recurse per level, never come near the end of a thread's stack. */
constexpr int maxDepth = 128;

/** Parses text; anything malformed or truncated, or nested deeper than maxDepth, gives null.
    Stops at a zero byte. Every JSON that comes from outside the program is read through here. */
nlohmann::json parse (const char* data, size_t size);
nlohmann::json parse (const std::string& text);

/** The file's content as JSON; a missing, unreadable or invalid file gives null. */
nlohmann::json readFile (const juce::File& file);

/** Writes the value indented by 4, replacing the file safely. False when it failed. */
bool writeFile (const nlohmann::json& value, const juce::File& file);

/** The member's text when value is an object whose member key is a string; else empty. */
juce::String getString (const nlohmann::json& value, const std::string& key);

} // namespace Kelo::Json
