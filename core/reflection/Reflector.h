#pragma once

#include "core/Version.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Kelo
{
class Reflector;

/** The typed value that crosses the reflector interface. */
struct ReflectorValue
{
    enum Type : uint32_t { boolean = 0, integer = 1, real = 2, text = 3, none = 4 };

    ReflectorValue() = default;
    explicit ReflectorValue (bool v) : type (boolean), b (v) {}
    explicit ReflectorValue (int64_t v) : type (integer), i (v) {}
    explicit ReflectorValue (double v) : type (real), d (v) {}
    explicit ReflectorValue (std::string v) : type (text), s (std::move (v)) {}
    explicit ReflectorValue (const juce::String& v) : type (text), s (v.toStdString()) {}

    bool isNone() const noexcept { return type == none; }
    juce::String toString() const { return juce::String::fromUTF8 (s.data(), (int) s.size()); }

    Type type = none;
    bool b = false;
    int64_t i = 0;
    double d = 0.0;
    std::string s;
};

/** Travels with every pass. scope: 1 for the whole running state (host state, undo
    snapshots), 0 for files. source: 2 host state, 3 undo snapshot, 0 file. Reflect
    operations branch on scope only. */
struct ReflectorContext
{
    int scope = 0;
    int source = 0;
};

/** The interface a saver or loader implements; the defaults do nothing. */
class ReflectorBase
{
public:
    virtual ~ReflectorBase() = default;

    virtual bool isLoading() const { return false; }
    /** The reflector of the nested object under name, or null. */
    virtual Reflector* child (const std::string& name);
    /** The index-th element (arrays) or member (objects), or null. */
    virtual Reflector* child (int index);
    /** A new array element, when saving. */
    virtual Reflector* appendChild (const std::string& name);
    virtual void writeValue (const std::string& name, const ReflectorValue& value);
    virtual ReflectorValue readValue (const std::string& name);
    virtual std::string keyAt (int index);
    virtual int size();
};

/** The field operations every saver and loader offers. A class describes its fields once,
    in reflect (Kelo::Reflector&); the same calls save or load, depending on the pass. */
class Reflector : public ReflectorBase
{
public:
    using Value = ReflectorValue;

    using Context = ReflectorContext;

    explicit Reflector (Context c = Context()) : context (c) {}

    void addProperty (const std::string& name, bool& field);
    void addProperty (const std::string& name, int& field);
    void addProperty (const std::string& name, double& field);
    void addProperty (const std::string& name, float& field);
    void addProperty (const std::string& name, std::string& field);
    void addProperty (const std::string& name, juce::String& field);
    void addProperty (const std::string& name, Version& field);

    /** Loads a text field whatever the pass (a saving pass has nothing to read). */
    void readProperty (const std::string& name, juce::String& field);

    template <typename T>
    void addChild (const std::string& name, T& object);

    Context context;
};

/** How an object reflects itself: through its reflect member. */
template <typename T>
void reflectObject (Reflector& r, T& object)
{
    object.reflect (r);
}

template <typename T>
void Reflector::addChild (const std::string& name, T& object)
{
    if (auto* c = child (name))
        reflectObject (*c, object);
}

namespace Detail
{
template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T, typename D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

template <typename T>
void reflectElement (Reflector& r, T& element)
{
    if constexpr (IsUniquePtr<T>::value)
    {
        using E = typename T::element_type;

        if (element == nullptr)
        {
            // A place without an object: on load it gets a new one of the list's kind;
            // when saving it stays an element with no keys.
            if constexpr (std::is_default_constructible_v<E> && ! std::is_abstract_v<E>)
            {
                if (r.isLoading())
                    element = std::make_unique<E>();
            }

            if (element == nullptr)
                return;
        }

        reflectObject (r, *element);
    }
    else
    {
        reflectObject (r, element);
    }
}
} // namespace Detail

/** Reflects a container (anything with size, resize, clear, operator[] and iteration) as
    an array. On load the container is resized to the stored count and element i is read
    over entry i, so an entry keeps what its element does not hold. */
template <typename Container>
struct ChildContainerSerializer
{
    ChildContainerSerializer (Container& c, std::string element = {}, bool clear = false)
        : container (c), elementName (std::move (element)), clearFirst (clear)
    {
    }

    void reflect (Reflector& r)
    {
        if (r.isLoading())
        {
            if (clearFirst)
                container.clear();

            const int n = r.size();
            container.resize ((size_t) n);

            for (int i = 0; i < n; ++i)
                if (auto* e = r.child (i))
                    Detail::reflectElement (*e, container[(size_t) i]);
        }
        else
        {
            for (auto& element : container)
                if (auto* e = r.appendChild (elementName))
                    Detail::reflectElement (*e, element);
        }
    }

    Container& container;
    std::string elementName;
    bool clearFirst;
};

namespace Serializing
{
/** Reflects a polymorphic object under a key per concrete type: saving writes the object
    under the key of the first type it is; loading makes a new object for every key present,
    in the order given, so the last one present wins. */
template <typename... Types, typename Pointer>
void addPoly (Reflector& r, const std::string& name, Pointer& pointer,
              const std::array<const char*, sizeof...(Types)>& keys)
{
    auto* c = r.child (name);
    if (c == nullptr)
        return;

    size_t index = 0;
    auto visit = [&] (auto tag) {
        using T = typename decltype (tag)::type;
        const std::string key (keys[index++]);

        if (c->isLoading())
        {
            if (auto* m = c->child (key))
            {
                pointer.reset (new T());
                reflectObject (*m, static_cast<T&> (*pointer));
            }
        }
        else if (auto* typed = dynamic_cast<T*> (pointer.get()))
        {
            c->addChild (key, *typed);
        }
    };

    (visit (std::common_type<Types> {}), ...);
}
} // namespace Serializing

} // namespace Kelo
