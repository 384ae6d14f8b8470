#pragma once

#include "frame/processor/ProcessorBase.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace Kelo::Audio::Plugin
{
/** Writes the host-state envelope: "VC2!", the text's byte count as a little-endian 32-bit
    word, the UTF-8 text, one zero byte. False, leaving destination as it was, for a text
    longer than the length word can say. */
bool copyJsonToBinary (const std::string& text, juce::MemoryBlock& destination);

/** Reads a host-state envelope. A block that is too short, lacks the magic, has a length word
    of zero or less or one that reaches past the block's end, or whose text is not a non-empty
    JSON object, is refused: the result is then null. The text ends at its length word or at
    a zero byte, whichever comes first. Never reads outside data..data + size. */
nlohmann::json readJsonFromBinary (const void* data, size_t size);

/** Saves and restores the host state: the state's whole tree with context {1, 2} plus
    "FlatParams" (every host parameter's normalised value by ID), as JSON in the envelope.

    Threads. The state belongs to the message thread, so a save builds the JSON there; a
    call from another thread waits for it, but only for the save timeout: with the message
    thread blocked or not running, the save returns the last good state instead, with the
    current parameter values. The last good state is the last one saved, or the state as a
    restore left it when the restore's tree was read; a tree the state refuses never becomes
    it. While a restore's tree waits for the message thread, that tree stands in for it when
    the state will read it. A restore applies the flat values on the calling thread at once
    and leaves the tree load to the message thread (PresetTask); when the tree load ends, the
    exact flat values are applied again, since the tree holds parameters only as display
    texts. A save while a tree load still waits runs the load first. A refused blob changes
    nothing, not even a restore that is still waiting: one the envelope refuses, and one whose
    tree the state refuses that carries no flat value either (a blob of an older version still
    has its flat values taken, and supersedes a waiting restore as any restore does). */
class SharedBase : public ProcessorBase
{
public:
    explicit SharedBase (const BusesProperties& buses = getDefaultBuses());
    ~SharedBase() override;

    /** Host thread or message thread. Without a state the destination is left as it is. */
    void getStateInformation (juce::MemoryBlock& destination) override;
    /** Host thread or message thread. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Message thread: the state's JSON with "FlatParams". */
    nlohmann::json stateToJson();

    /** Any thread: ID -> normalised value of each hosted parameter. */
    static nlohmann::json flatParamsToJson (const juce::Array<juce::AudioProcessorParameter*>& parameters);

    /** How long a save off the message thread waits for it. */
    static constexpr int defaultSaveTimeoutMs = 2000;
    void setSaveTimeout (int milliseconds) noexcept { saveTimeoutMs.store (milliseconds); }

protected:
    /** Takes the state as it is now as the last good one; the constructor of the class that
        sets the state calls it, on the thread that builds the plug-in. */
    void rememberCurrentState();

    /** Drops this processor's waiting tree load, waiting for one that is running. Every
        destructor of the chain calls it first, before anything the load may touch goes. */
    void cancelPendingRestore();

    /** Message thread, from the state's afterLoad listener: puts the exact flat values of the
        host restore whose tree has just loaded back, before the host is told to refresh. */
    void applyRestoredFlatParams();

    /** Message thread: tells the host each of its parameters whose value changed inside the
        plug-in since the host last had it (a preset, undo or redo, a learnt controller), as
        a value change without a gesture. Values the host set itself are not sent back. */
    void announceParameterChanges();

    /** Takes every host parameter's value as known to the host, announcing nothing: the
        constructor calls it once the default preset is in, since a host reads the values of
        a plug-in it has just loaded. */
    void markParameterValuesKnown();

private:
    /** Any thread: sets each hosted parameter found in flat, clamped to 0..1. */
    void applyFlatParams (const nlohmann::json& flat);
    /** Any thread: whether applyFlatParams would set any parameter. */
    bool takesFlatParams (const nlohmann::json& flat);
    /** Calls use (parameter, value) for each hosted parameter with a usable value in flat. */
    template <typename Use>
    void forEachFlatValue (const nlohmann::json& flat, Use&& use);
    /** Message thread: the tree load of a restore. */
    void loadTree (const nlohmann::json& json);
    /** Message thread: builds the envelope; false when it could not. */
    bool saveOnMessageThread (juce::MemoryBlock& destination);
    /** Calling thread: the waiting restore's tree, else the last good state, with the
        current flat values. */
    void saveLastGood (juce::MemoryBlock& destination);
    void remember (std::shared_ptr<const nlohmann::json> json);
    void setWaitingRestore (std::shared_ptr<const nlohmann::json> json);
    /** Ends the waiting restore of json, whether its tree was read or not. */
    void endWaitingRestore (const nlohmann::json& json);

    juce::CriticalSection lastGoodLock;
    std::shared_ptr<const nlohmann::json> lastGood;       // under lastGoodLock
    std::shared_ptr<const nlohmann::json> waitingRestore; // under lastGoodLock
    const nlohmann::json* restoredFlats = nullptr;  // message thread only, during a tree load
    std::atomic<int> saveTimeoutMs { defaultSaveTimeoutMs };
};

} // namespace Kelo::Audio::Plugin
