#include "ui/toolkit/scheme/AssetScheme.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
/** n layout entries, each the child of the one before, as a hand-edited override file can hold:
    every load of such a file resolves them all. */
Kelo::GUI::Dimensions::Container parentChain (int64_t n)
{
    Kelo::GUI::Dimensions::Container c;
    for (int64_t i = 0; i < n; ++i)
    {
        auto& e = c["E" + std::to_string (i)];
        e.parent = i > 0 ? "E" + std::to_string (i - 1) : "";
        e.width = e.height = 100;
    }
    return c;
}

void resolveParentChain (benchmark::State& state)
{
    auto dims = parentChain (state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (dims.resolve());
    state.SetComplexityN (state.range (0));
}
BENCHMARK (resolveParentChain)->RangeMultiplier (4)->Range (256, 262144)->Complexity()->Unit (benchmark::kMillisecond);
} // namespace
