/*
 * Checks how Version reads, writes and orders version text. fromString splits the text on dots and
 * reads each of the first three parts as a leading integer with an optional sign. A part that is
 * missing, unreadable or too large for an int reads as 0, and any part after the third is ignored.
 * toString joins the three parts with dots, and comparison goes part by part as numbers.
 */
#include "core/Version.h"

#include <gtest/gtest.h>

using Kelo::Version;

TEST (Version, ParsesTextTheCWay)
{
    struct Case
    {
        const char* text;
        int major, minor, patch;
    };
    // "3-beta.1" splits into "3-beta" and "1". The first part yields its leading 3, so the 1 lands
    // in minor rather than patch. "2147483648" is one past the int maximum and reads 0, while
    // "-2147483648" fits exactly.
    const Case cases[] = {
        { "1.0.3", 1, 0, 3 },
        { "2", 2, 0, 0 },
        { "", 0, 0, 0 },
        { "1.2.3.4", 1, 2, 3 },
        { "1.x.5", 1, 0, 5 },
        { "1..5", 1, 0, 5 },
        { "1.2.", 1, 2, 0 },
        { "3-beta.1", 3, 1, 0 },
        { " 7.-2.+4", 7, -2, 4 },
        // Numbers from outside that do not fit read as 0 instead of overflowing.
        { "99999999999.1.2", 0, 1, 2 },
        { "1.2147483648.3", 1, 0, 3 },
        { "2147483647.-2147483648.0", 2147483647, -2147483648, 0 },
        { "1.99999999999999999999999999.1", 1, 0, 1 },
    };

    for (const auto& c : cases)
    {
        const auto v = Version::fromString (c.text);
        EXPECT_EQ (v.major, c.major) << c.text;
        EXPECT_EQ (v.minor, c.minor) << c.text;
        EXPECT_EQ (v.patch, c.patch) << c.text;
    }
}

TEST (Version, WritesPartsJoinedByDots)
{
    EXPECT_EQ (Version::fromString ("1.0.3").toString(), "1.0.3");
    EXPECT_EQ ((Version { -1, 20, 3 }).toString(), "-1.20.3");
}

TEST (Version, OrdersByPartsAsNumbers)
{
    EXPECT_LT (Version::fromString ("1.0.3"), Version::fromString ("1.1.0"));
    EXPECT_GT (Version::fromString ("1.10.0"), Version::fromString ("1.9.9"));
    EXPECT_LT (Version::fromString ("0.5.3"), Version::fromString ("1.0.0"));
    EXPECT_EQ (Version::fromString ("1.0"), Version::fromString ("1.0.0"));
    EXPECT_FALSE (Version::fromString ("1.0.3") < Version::fromString ("1.0.3"));
}
