/*
 * Times core library pieces on their own: notifying 1, 100 or 1000 listeners, reading and pushing
 * a 512-double block through GUIToRealTime, and JSON save, load and parse of a tree of reflected
 * step entries. Each benchmark builds its data before its timing loop, so only the call under test
 * is measured; jsonParse also reports bytes of text per second.
 */
#include "core/events/Broadcaster.h"
#include "core/json/Json.h"
#include "core/realtime/GUIToRealTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
void notifyListeners (benchmark::State& state)
{
    Kelo::Events::Broadcaster b;
    std::vector<std::unique_ptr<Kelo::Events::Listener>> listeners;
    int64_t calls = 0;

    for (int i = 0; i < state.range (0); ++i)
    {
        listeners.push_back (std::make_unique<Kelo::Events::Listener>());
        // Every listener bumps the same counter, so one notify costs range(0) callback calls.
        listeners.back()->callback = Kelo::CallbackFunc ([&calls] { ++calls; });
        b.add (*listeners.back());
    }

    for (auto _ : state)
        b.notify();

    benchmark::DoNotOptimize (calls);
}
BENCHMARK (notifyListeners)->Arg (1)->Arg (100)->Arg (1000);

struct Block
{
    std::vector<double> values = std::vector<double> (512, 0.5);
};

void ringRead (benchmark::State& state)
{
    Kelo::GUIToRealTime<Block> ring;
    // A block is pushed first, so read has one to return.
    ring.push (Block());

    for (auto _ : state)
        benchmark::DoNotOptimize (&ring.read());
}
BENCHMARK (ringRead);

void ringPush (benchmark::State& state)
{
    Kelo::GUIToRealTime<Block> ring;
    Block block;

    // Each push copies the same 512-double block.
    for (auto _ : state)
        ring.push (block);
}
BENCHMARK (ringPush);

struct Entry
{
    double start = 0.25, length = 0.0625;
    int note = 61;
    bool enabled = true;

    void reflect (Kelo::Reflector& r)
    {
        r.addProperty ("start", start);
        r.addProperty ("length", length);
        // The field note is stored under the key "noteNum".
        r.addProperty ("noteNum", note);
        r.addProperty ("enabled", enabled);
    }
};

struct Tree
{
    std::vector<Entry> entries;

    void reflect (Kelo::Reflector& r)
    {
        // Each entry becomes a "Step" child inside "Steps".
        Kelo::ChildContainerSerializer<std::vector<Entry>> list (entries, "Step");
        r.addChild ("Steps", list);
    }
};

void jsonSave (benchmark::State& state)
{
    Tree tree;
    tree.entries.resize ((size_t) state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (Kelo::Json::save (tree));
}
BENCHMARK (jsonSave)->Arg (64)->Arg (1024);

void jsonLoad (benchmark::State& state)
{
    Tree tree;
    tree.entries.resize ((size_t) state.range (0));
    // The JSON is built once; each iteration loads it into a new Tree, so no load starts from
    // filled entries.
    const auto json = Kelo::Json::save (tree);

    for (auto _ : state)
    {
        Tree loaded;
        Kelo::Json::load (loaded, json);
        benchmark::DoNotOptimize (loaded.entries.data());
    }
}
BENCHMARK (jsonLoad)->Arg (64)->Arg (1024);

/** Text read from outside: parsed with the nesting check (1) and, for comparison, by the JSON
    library alone (0), so the check's share of a parse shows. */
void jsonParse (benchmark::State& state)
{
    Tree tree;
    tree.entries.resize (1024);
    // Written with indent 0; when the range is 0, nlohmann parses it with no callback and
    // exceptions off.
    const auto text = Kelo::Json::dump (Kelo::Json::save (tree), 0);
    const bool checked = state.range (0) != 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (checked ? Kelo::Json::parse (text) : nlohmann::json::parse (text, nullptr, false));
    // Text bytes per second across all iterations.
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}
BENCHMARK (jsonParse)->Arg (0)->Arg (1);
} // namespace
