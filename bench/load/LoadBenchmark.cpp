// The load benchmark: what creating instances of the built plug-ins and opening their editors
// costs, in time and resident memory, for 1 and for 8 instances in one process, beside an empty
// JUCE plug-in as the floor. Every measurement is a fresh process of orvex-load-probe, so the
// first instance is the first of its process; the benchmark runs under xvfb-run for the editors.
//
// Counters (milliseconds of wall time, megabytes of resident memory):
//   create_first    creating, preparing and running one block of the first instance
//   create_next     the same for each further instance (mean over them)
//   editor_first    opening the first instance's editor until it shows painted
//   editor_next     the same for each further instance's first editor (mean over them)
//   editor_reopen   opening the first instance's editor again, after all of them were open once
//                   and a pause longer than JUCE keeps unused pictures in its cache
//   mem_first       resident memory the first instance added to the host
//   mem_next        what each further instance added (mean over them)
//   mem_editor      what the process gained over all editor openings (all closed again)
//   cpu_*           the CPU time of the whole process (every thread) for the same steps: steadier
//                   than wall time on a busy machine
// With --benchmark_repetitions, the minimum and maximum of the repetitions are reported too.
// ORVEX_LOAD_VST3 (a bundle) and ORVEX_LOAD_VST2 (a library) measure other builds of the plug-in
// in place of this tree's, to compare before and after a change.
#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <map>
#include <numeric>
#include <vector>

namespace
{
struct Plugin
{
    const char* name;
    juce::String path;
};

/** Hosts load a VST 3 bundle, three folders above the library the build names. */
juce::String bundleOf (const char* library)
{
    return juce::File (library).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
}

/** The environment variable's value when set: another build to measure, such as an older one
    to compare with. */
juce::String pathOr (const char* variable, const juce::String& built)
{
    const auto* value = std::getenv (variable);
    return value != nullptr && *value != 0 ? juce::String (value) : built;
}

const Plugin plugins[] = {
    { "OrvexArp_VST3", pathOr ("ORVEX_LOAD_VST3", bundleOf (ORVEX_VST3_LIBRARY)) },
    { "OrvexArp_VST2", pathOr ("ORVEX_LOAD_VST2", ORVEX_VST2_LIBRARY) },
    { "Floor_VST3", bundleOf (ORVEX_FLOOR_VST3_LIBRARY) },
    { "Floor_VST2", ORVEX_FLOOR_VST2_LIBRARY },
};

/** One line of the probe: step, index, then key=value pairs. */
struct Step
{
    juce::String name;
    int index = 0;
    std::map<juce::String, double> values;
};

/** Where the scans' descriptions and the plug-ins' files go; removed at exit. */
const juce::File& scratchFolder()
{
    struct Folder
    {
        Folder() { file.createDirectory(); }
        ~Folder() { file.deleteRecursively(); }
        juce::File file = juce::File::createTempFile ("orvex-load");
    };
    static const Folder folder;
    return folder.file;
}

/** The plug-ins write their presets below HOME: a private one, shared by every run. */
void useScratchHome()
{
    const auto home = scratchFolder().getChildFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
}

bool runProbe (const juce::StringArray& args, juce::String& output)
{
    juce::StringArray command;
    command.add (ORVEX_LOAD_PROBE);
    command.addArray (args);

    juce::ChildProcess probe;
    if (! probe.start (command, juce::ChildProcess::wantStdOut))
        return false;

    output = probe.readAllProcessOutput();
    return probe.waitForProcessToFinish (60000) && probe.getExitCode() == 0;
}

/** The scan's description of a plug-in, made once per plug-in in a process of its own. */
juce::File description (const Plugin& plugin)
{
    static std::map<juce::String, juce::File> known;
    auto& file = known[plugin.name];
    if (file == juce::File())
    {
        auto candidate = scratchFolder().getChildFile (juce::String (plugin.name) + ".xml");
        juce::String output;
        if (runProbe ({ "describe", plugin.path, candidate.getFullPathName() }, output))
            file = candidate;
    }
    return file;
}

std::vector<Step> parse (const juce::String& output)
{
    std::vector<Step> steps;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        if (tokens.size() < 2)
            continue;

        Step step { tokens[0], tokens[1].getIntValue(), {} };
        for (int i = 2; i < tokens.size(); ++i)
            step.values[tokens[i].upToFirstOccurrenceOf ("=", false, false)] = tokens[i].fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
        steps.push_back (std::move (step));
    }
    return steps;
}

double mean (const std::vector<double>& values)
{
    return values.empty() ? 0.0 : std::accumulate (values.begin(), values.end(), 0.0) / (double) values.size();
}

/** The counters of one run of the probe. */
void addCounters (benchmark::State& state, const std::vector<Step>& steps)
{
    std::map<juce::String, std::vector<const Step*>> byName;
    for (const auto& step : steps)
        byName[step.name].push_back (&step);

    const auto valuesOf = [&] (const juce::String& name, const char* key, bool further) {
        std::vector<double> values;
        for (const auto* step : byName[name])
            if ((step->index > 1) == further)
                values.push_back (step->values.at (key));
        return values;
    };
    const auto set = [&] (const char* counter, double value) { state.counters[counter] = value; };

    set ("create_first", mean (valuesOf ("create", "wall_ms", false)));
    set ("cpu_create_first", mean (valuesOf ("create", "cpu_ms", false)));
    set ("editor_first", mean (valuesOf ("editor", "wall_ms", false)));
    set ("cpu_editor_first", mean (valuesOf ("editor", "cpu_ms", false)));
    set ("editor_reopen", mean (valuesOf ("reopen", "wall_ms", false)));
    set ("cpu_editor_reopen", mean (valuesOf ("reopen", "cpu_ms", false)));

    if (state.range (0) > 1)
    {
        set ("create_next", mean (valuesOf ("create", "wall_ms", true)));
        set ("cpu_create_next", mean (valuesOf ("create", "cpu_ms", true)));
        set ("editor_next", mean (valuesOf ("editor", "wall_ms", true)));
        set ("cpu_editor_next", mean (valuesOf ("editor", "cpu_ms", true)));
    }

    // Memory: what each step added to the resident set, in megabytes.
    std::vector<double> added;
    double last = byName["baseline"].front()->values.at ("rss_kb");
    for (const auto* step : byName["create"])
    {
        added.push_back ((step->values.at ("rss_kb") - last) / 1024.0);
        last = step->values.at ("rss_kb");
    }
    set ("mem_first", added.front());
    if (added.size() > 1)
        set ("mem_next", mean ({ added.begin() + 1, added.end() }));
    if (! byName["reopen"].empty())
        set ("mem_editor", (byName["reopen"].back()->values.at ("rss_kb") - last) / 1024.0);
}

void load (benchmark::State& state, const Plugin& plugin)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("no X display for the editors: run under xvfb-run -a");
        return;
    }

    const auto described = description (plugin);
    if (described == juce::File())
    {
        state.SkipWithError ("the plug-in could not be scanned (is it built?)");
        return;
    }

    for (auto _ : state)
    {
        juce::String output;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const bool ran = runProbe ({ "run", described.getFullPathName(), juce::String (state.range (0)) }, output);
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);

        const auto steps = parse (output);
        if (! ran || steps.empty() || steps.front().name != "baseline")
        {
            state.SkipWithError ("the probe failed");
            return;
        }
        addCounters (state, steps);
    }
}

double minimum (const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element (v.begin(), v.end()); }
double maximum (const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element (v.begin(), v.end()); }

const bool registered = [] {
    useScratchHome();

    for (const auto& plugin : plugins)
        benchmark::RegisterBenchmark ((juce::String ("Load/") + plugin.name).toRawUTF8(),
                                      [&plugin] (benchmark::State& state) { load (state, plugin); })
            ->ArgName ("instances")
            ->Arg (1)
            ->Arg (8)
            ->Iterations (1)
            ->UseManualTime()
            ->ReportAggregatesOnly (true)
            ->Unit (benchmark::kMillisecond)
            ->ComputeStatistics ("min", minimum)
            ->ComputeStatistics ("max", maximum);
    return true;
}();
} // namespace
