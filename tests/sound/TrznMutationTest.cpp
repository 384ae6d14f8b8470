// Bounded random mutation of valid TRZN files: whatever the bytes, the reader either refuses
// the file or reads it without touching memory outside the requested range and without
// leaving stale values inside it. The libFuzzer target in fuzz/ runs the same body without
// a bound.
#include "TrznTestFiles.h"
#include "fuzz/TrznFuzzBody.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kelo::Test;

namespace
{
std::vector<std::vector<uint8_t>> seedFiles()
{
    std::vector<std::vector<uint8_t>> seeds;
    for (int bits : { 16, 24 })
        for (int channels : { 1, 2 })
            for (int length : { 0, 1, 3, 5000 })
            {
                const auto file = writeTrzn (bits, randomChannels (channels, length, length + bits));
                const auto* p = static_cast<const uint8_t*> (file.getData());
                seeds.emplace_back (p, p + file.getSize());
            }
    return seeds;
}

} // namespace

TEST (TrznReaderMutations, ValidSeedsOpenAndReadCleanly)
{
    for (const auto& seed : seedFiles())
    {
        for (bool knownLength : { true, false })
        {
            const auto r = exerciseTrznReader (seed.data(), seed.size(), knownLength);
            EXPECT_TRUE (r.opened);
            EXPECT_TRUE (r.inBounds);
            EXPECT_EQ (r.failedReads, 0);
        }
    }
}

TEST (TrznReaderMutations, RandomMutationsNeverReadOrWriteOutOfBounds)
{
    const auto seeds = seedFiles();
    juce::Random random (20261216);
    int opened = 0;

    for (int iteration = 0; iteration < 50000; ++iteration)
    {
        auto file = seeds[(size_t) random.nextInt ((int) seeds.size())];
        mutateTrzn (file, random);

        const auto r = exerciseTrznReader (file.data(), file.size(), (iteration & 1) == 0);
        opened += r.opened ? 1 : 0;
        ASSERT_TRUE (r.inBounds) << "iteration " << iteration;
    }

    // Mutations in the data section leave the header intact: many files still open, so the
    // block decoding is exercised as well as the header checks.
    EXPECT_GT (opened, 5000);
}
