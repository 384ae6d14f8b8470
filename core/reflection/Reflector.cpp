/*
 * Implements Reflector's typed field operations on the readValue and writeValue hooks. A saving
 * pass writes the field as one typed value; a loading pass takes whatever type was stored,
 * converts it to the field's type, and leaves the field unchanged when the value is none. The
 * ReflectorBase defaults give a reflector with no children, no keys and no storage.
 */
#include "core/reflection/Reflector.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Kelo
{
Reflector* ReflectorBase::child (const std::string&) { return nullptr; }
Reflector* ReflectorBase::child (int) { return nullptr; }
Reflector* ReflectorBase::appendChild (const std::string& name) { return child (name); }
void ReflectorBase::writeValue (const std::string&, const ReflectorValue&) {}
ReflectorValue ReflectorBase::readValue (const std::string&) { return {}; }
std::string ReflectorBase::keyAt (int) { return {}; }
int ReflectorBase::size() { return 0; }

namespace
{
/** C-library decimal parse; text that is no number, out of range or not finite gives 0. */
double parseDouble (const std::string& text)
{
    // errno is cleared first so that an ERANGE seen after the call can only come from this parse.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod (text.c_str(), &end);

    // end at the start means no digits were read: "abc" gives 0, and "1e999" overflows, sets
    // ERANGE and also gives 0.
    if (end == text.c_str() || errno == ERANGE || ! std::isfinite (v))
        return 0.0;

    return v;
}

int doubleToInt (double d)
{
    // NaN, infinities and values beyond the int range become 0; the cast truncates toward zero, so
    // 2.9 gives 2 and -2.9 gives -2.
    if (! std::isfinite (d) || d < (double) INT_MIN || d > (double) INT_MAX)
        return 0;

    return (int) d;
}

juce::String valueAsText (const ReflectorValue& v)
{
    switch (v.type)
    {
        case ReflectorValue::text:    return v.toString();
        case ReflectorValue::integer: return juce::String ((juce::int64) v.i);
        case ReflectorValue::real:    return juce::String (v.d);
        case ReflectorValue::boolean: return v.b ? "true" : "false";
        case ReflectorValue::none:    break;
    }
    return {};
}
} // namespace

void Reflector::addProperty (const std::string& name, bool& field)
{
    if (! isLoading())
        return writeValue (name, Value (field));

    const auto v = readValue (name);
    switch (v.type)
    {
        case Value::boolean: field = v.b; break;
        // Numbers are true only when positive, so -1 loads as false; text goes through the integer
        // parse and follows the same rule.
        case Value::integer: field = v.i > 0; break;
        case Value::real:    field = v.d > 0.0; break;
        case Value::text:    field = parseInt32 (v.s.c_str()) > 0; break;
        case Value::none:    break;
    }
}

void Reflector::addProperty (const std::string& name, int& field)
{
    if (! isLoading())
        return writeValue (name, Value ((int64_t) field));

    const auto v = readValue (name);
    switch (v.type)
    {
        case Value::boolean: field = v.b ? 1 : 0; break;
        // For example, a stored 4294967297 loads as 1.
        case Value::integer: field = (int) (int32_t) (uint32_t) (uint64_t) v.i; break; // low 32 bits
        case Value::real:    field = doubleToInt (v.d); break;
        case Value::text:    field = parseInt32 (v.s.c_str()); break;
        case Value::none:    break;
    }
}

void Reflector::addProperty (const std::string& name, double& field)
{
    if (! isLoading())
        return writeValue (name, Value (field));

    const auto v = readValue (name);
    switch (v.type)
    {
        case Value::boolean: field = v.b ? 1.0 : 0.0; break;
        case Value::integer: field = (double) v.i; break;
        case Value::real:    field = v.d; break;
        case Value::text:    field = parseDouble (v.s); break;
        case Value::none:    break;
    }
}

void Reflector::addProperty (const std::string& name, float& field)
{
    // Routed through the double overload so float fields accept the same stored types and
    // conversions.
    double d = (double) field;
    addProperty (name, d);

    // A stored number beyond the float range reads as 0, like out-of-range text.
    if (isLoading())
        field = std::abs (d) <= (double) std::numeric_limits<float>::max() ? (float) d : 0.0f;
}

void Reflector::addProperty (const std::string& name, std::string& field)
{
    if (! isLoading())
        return writeValue (name, Value (field));

    const auto v = readValue (name);
    // A stored non-text value becomes its text form: integer 42 gives "42", boolean true gives
    // "true".
    if (v.type == Value::text)
        field = v.s;
    else if (! v.isNone())
        field = valueAsText (v).toStdString();
}

void Reflector::addProperty (const std::string& name, juce::String& field)
{
    if (! isLoading())
        return writeValue (name, Value (field));

    const auto v = readValue (name);
    if (! v.isNone())
        field = valueAsText (v);
}

void Reflector::addProperty (const std::string& name, Version& field)
{
    if (! isLoading())
        return writeValue (name, Value (field.toString()));

    const auto v = readValue (name);
    if (! v.isNone())
        Version::fromString (valueAsText (v), field);
}

// Never writes, so on a saving pass it still goes through readValue, whose base default returns
// none and leaves field as it was.
void Reflector::readProperty (const std::string& name, juce::String& field)
{
    const auto v = readValue (name);
    if (! v.isNone())
        field = valueAsText (v);
}

} // namespace Kelo
