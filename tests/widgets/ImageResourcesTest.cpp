/*
 * Checks the resource name hash, which multiplies by 31, adds each byte as a signed char and wraps
 * in 32 bits. Also checks that loadImageResource returns a non-null pointer for every name, gives
 * a null image for unknown names, and matches names by hash alone.
 */
#include "widgets/ImageResources.h"
#include "widgets/ResourceNameHash.h"

#include <gtest/gtest.h>

TEST (ResourceNameHash, ThirtyOneTimesWithSignedBytes)
{
    EXPECT_EQ (resourceNameHash (""), 0u);
    EXPECT_EQ (resourceNameHash (nullptr), 0u);
    // 'a' is 97 and 'b' is 98, so the hash is 97 × 31 + 98 = 3105.
    EXPECT_EQ (resourceNameHash ("ab"), 97u * 31u + 98u);
    // A byte above 127 counts as a negative char, wrapping in 32 bits.
    EXPECT_EQ (resourceNameHash ("\xff"), 0xffffffffu);
    // 97 × 31 = 3007, plus the 0xff byte read as -1, gives 3006.
    EXPECT_EQ (resourceNameHash ("a\xff"), 97u * 31u - 1u);
}

TEST (LoadImageResource, FindsEachImageWithItsSizeAndChannels)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool alpha;
    };
    const Case cases[] = {
        { "bg1_png", 600, 400, false },
        { "knobpolar_png", 60, 5460, true },
        { "meter2fill_png", 1820, 28, false },
        { "meterover_png", 144, 32, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = loadImageResource (c.name);
        ASSERT_NE (image, nullptr);
        ASSERT_TRUE (image->isValid());
        EXPECT_EQ (image->getWidth(), c.width);
        EXPECT_EQ (image->getHeight(), c.height);
        EXPECT_EQ (image->hasAlphaChannel(), c.alpha);
    }
}

TEST (LoadImageResource, UnknownNamesGiveANullImageNeverANullPointer)
{
    // Each name differs from a known one by a dot, a digit or letter case, and none of them finds
    // an image.
    for (const char* name : { "", "bg1.png", "bg2_png", "BG1_PNG" })
    {
        SCOPED_TRACE (name);
        const auto image = loadImageResource (name);
        ASSERT_NE (image, nullptr);
        EXPECT_TRUE (image->isNull());
    }
    const auto none = loadImageResource (nullptr);
    ASSERT_NE (none, nullptr);
    EXPECT_TRUE (none->isNull());
}

TEST (LoadImageResource, OnlyTheHashIsCompared)
{
    // 'c' * 31 + 'H' equals 'b' * 31 + 'g', so this name hashes like "bg1_png".
    ASSERT_EQ (resourceNameHash ("cH1_png"), resourceNameHash ("bg1_png"));
    // Both names hash alike: 99 × 31 + 72 and 98 × 31 + 103 are both 3141.
    const auto image = loadImageResource ("cH1_png");
    // Getting bg1_png's 600 by 400 shows that the colliding name loaded that image.
    EXPECT_EQ (image->getBounds(), juce::Rectangle<int> (600, 400));
}
