#include "frame/processor/SharedBase.h"

#include "core/json/Json.h"
#include "core/threads/Threads.h"
#include "frame/parameters/ForwardingParameter.h"
#include "frame/processor/PresetTask.h"
#include "frame/state/StateBase.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Kelo::Audio::Plugin
{
namespace
{
constexpr uint8_t magic[4] = { 'V', 'C', '2', '!' };
constexpr size_t headerBytes = 8;
constexpr ReflectorContext hostState { 1, 2 };

const nlohmann::json* findFlatParams (const nlohmann::json& json)
{
    auto it = json.find ("FlatParams");
    return (it != json.end() && it->is_object()) ? &*it : nullptr;
}
} // namespace

bool copyJsonToBinary (const std::string& text, juce::MemoryBlock& destination)
{
    // Readers take the length word as signed.
    if (text.size() > (size_t) std::numeric_limits<int32_t>::max())
        return false;

    const auto length = (uint32_t) text.size();
    juce::MemoryBlock block (headerBytes + text.size() + 1);
    auto* out = static_cast<uint8_t*> (block.getData());

    std::memcpy (out, magic, sizeof (magic));
    for (int i = 0; i < 4; ++i)
        out[4 + i] = (uint8_t) ((length >> (8 * i)) & 0xffu);

    std::memcpy (out + headerBytes, text.data(), text.size());
    out[headerBytes + text.size()] = 0;

    destination.swapWith (block);
    return true;
}

nlohmann::json readJsonFromBinary (const void* data, size_t size)
{
    if (data == nullptr || size <= headerBytes)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    if (std::memcmp (bytes, magic, sizeof (magic)) != 0)
        return {};

    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= (uint32_t) bytes[4 + i] << (8 * i);

    // A length word reaching past the block means the block was cut short.
    if (length == 0 || length > (uint32_t) std::numeric_limits<int32_t>::max() || length > size - headerBytes)
        return {};

    auto json = Json::parse (reinterpret_cast<const char*> (bytes + headerBytes), length);
    if (! json.is_object() || json.empty())
        return {};

    return json;
}

//==============================================================================
SharedBase::SharedBase (const BusesProperties& buses) : ProcessorBase (buses) {}

SharedBase::~SharedBase()
{
    cancelPendingRestore();
}

void SharedBase::cancelPendingRestore()
{
    if (auto* tasks = PresetTask::getIfExists())
        tasks->cancel (this);
}

nlohmann::json SharedBase::stateToJson()
{
    auto json = state->toJson (hostState);
    json["FlatParams"] = flatParamsToJson (getParameters());
    return json;
}

nlohmann::json SharedBase::flatParamsToJson (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    auto flat = nlohmann::json::object();

    for (auto* p : parameters)
    {
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
        {
            const auto value = p->getValue();
            if (std::isfinite (value))
                flat[hosted->getParameterID().toStdString()] = (double) value;
        }
    }

    return flat;
}

template <typename Use>
void SharedBase::forEachFlatValue (const nlohmann::json& flat, Use&& use)
{
    for (auto* p : getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        if (hosted == nullptr)
            continue;

        auto it = flat.find (hosted->getParameterID().toStdString());
        if (it == flat.end())
            continue;

        double value = 0.0;
        if (it->is_boolean())
            value = it->get<bool>() ? 1.0 : 0.0;
        else if (it->is_number())
            value = it->get<double>();
        else
            continue;

        // Normalised values only: anything else would reach the audio thread as an index or
        // a gain out of range.
        if (std::isfinite (value))
            use (*p, (float) juce::jlimit (0.0, 1.0, value));
    }
}

void SharedBase::applyFlatParams (const nlohmann::json& flat)
{
    forEachFlatValue (flat, [] (juce::AudioProcessorParameter& p, float value) { p.setValue (value); });
}

bool SharedBase::takesFlatParams (const nlohmann::json& flat)
{
    bool any = false;
    forEachFlatValue (flat, [&any] (juce::AudioProcessorParameter&, float) { any = true; });
    return any;
}

void SharedBase::remember (std::shared_ptr<const nlohmann::json> json)
{
    const juce::ScopedLock sl (lastGoodLock);
    lastGood = std::move (json);
}

void SharedBase::setWaitingRestore (std::shared_ptr<const nlohmann::json> json)
{
    const juce::ScopedLock sl (lastGoodLock);
    waitingRestore = std::move (json);
}

void SharedBase::endWaitingRestore (const nlohmann::json& json)
{
    const juce::ScopedLock sl (lastGoodLock);
    if (waitingRestore.get() == &json)
        waitingRestore.reset();
}

void SharedBase::rememberCurrentState()
{
    if (state == nullptr)
        return;

    try
    {
        remember (std::make_shared<const nlohmann::json> (stateToJson()));
    }
    catch (const std::exception&)
    {
    }
}

//==============================================================================
void SharedBase::getStateInformation (juce::MemoryBlock& destination)
{
    if (state == nullptr)
        return;

    juce::MemoryBlock built;
    bool saved = false;

    // On the message thread this runs at once. From another thread it is waited for, unless
    // the message thread does not take it within the timeout; it then never runs.
    const bool ran = Threads::callOnMessageThreadAndBlock (
        [this, &built, &saved] {
            // A restore whose tree still waits goes first, or the save would lose it.
            if (auto* tasks = PresetTask::getIfExists())
                tasks->run (this);

            saved = saveOnMessageThread (built);
        },
        saveTimeoutMs.load());

    if (ran && saved)
        destination.swapWith (built);
    else
        saveLastGood (destination);
}

bool SharedBase::saveOnMessageThread (juce::MemoryBlock& destination)
{
    try
    {
        auto json = std::make_shared<nlohmann::json> (stateToJson());
        if (! copyJsonToBinary (Json::dump (*json, 0), destination))
            return false;

        remember (std::move (json));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void SharedBase::saveLastGood (juce::MemoryBlock& destination)
{
    std::shared_ptr<const nlohmann::json> good;
    {
        const juce::ScopedLock sl (lastGoodLock);
        good = waitingRestore != nullptr ? waitingRestore : lastGood;
    }

    if (good == nullptr)
        return;

    try
    {
        // Parameter values are atomics, so they can be read here; the tree cannot.
        auto json = *good;
        json["FlatParams"] = flatParamsToJson (getParameters());
        copyJsonToBinary (Json::dump (json, 0), destination);
    }
    catch (const std::exception&)
    {
    }
}

void SharedBase::setStateInformation (const void* data, int sizeInBytes)
{
    if (state == nullptr || sizeInBytes <= 0)
        return;

    try
    {
        auto json = readJsonFromBinary (data, (size_t) sizeInBytes);
        if (json.is_null())
            return;

        auto restored = std::make_shared<const nlohmann::json> (std::move (json));
        const auto* flat = findFlatParams (*restored);
        const bool readsTree = state->readsTree (*restored);

        // Nothing of it would be taken (another product's JSON, say): it must not cancel a
        // restore that still waits, or that restore's tree would never be read.
        if (! readsTree && (flat == nullptr || ! takesFlatParams (*flat)))
            return;

        auto& tasks = PresetTask::get();

        // An older restore's tree load is superseded; one running on the message thread is
        // waited for, so it cannot put its own flat values back over these.
        tasks.cancel (this);

        if (flat != nullptr)
            applyFlatParams (*flat);

        // Until its tree is read, the restore is what a save falls back to, but only when the
        // state will read it: a refused tree leaves the state as it is.
        setWaitingRestore (readsTree ? restored : nullptr);
        tasks.post (this, CallbackFunc ([this, restored] { loadTree (*restored); }));
    }
    catch (const std::exception&)
    {
    }
}

void SharedBase::loadTree (const nlohmann::json& json)
{
    restoredFlats = findFlatParams (json);
    bool read = false;

    try
    {
        read = state->loadTree (json, hostState);
    }
    catch (const std::exception&)
    {
    }

    // Without an afterLoad listener that took them, they are put back here.
    applyRestoredFlatParams();
    endWaitingRestore (json);

    // The state as the tree left it, not the blob: keys the blob lacked kept their values.
    if (read)
        rememberCurrentState();
}

void SharedBase::announceParameterChanges()
{
    for (auto* p : getParameters())
        if (auto* forwarding = dynamic_cast<ForwardingParameter*> (p))
            forwarding->announceChange();
}

void SharedBase::markParameterValuesKnown()
{
    for (auto* p : getParameters())
        if (auto* forwarding = dynamic_cast<ForwardingParameter*> (p))
            forwarding->markValueKnown();
}

void SharedBase::applyRestoredFlatParams()
{
    if (restoredFlats == nullptr)
        return;

    const auto* flat = restoredFlats;
    restoredFlats = nullptr;
    applyFlatParams (*flat);
}

} // namespace Kelo::Audio::Plugin
