/*
 * Checks how text with colour tags is split into runs of one colour each, and which colour names
 * are known. A table of inputs feeds one parameterised test that compares the complete run list,
 * so text, colours and run boundaries must all match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_renderer.h"

namespace {

using engine::Color;
using engine::ColorRun;

// The colour passed in for text outside any tag.
const Color kBase = Color::White();
const Color kRed = Color::FromBytes(255, 0, 0);
// The name "green" means the half-bright 0, 128, 0, not full green.
const Color kGreen = Color::FromBytes(0, 128, 0);
// Alpha 128 is the 80 at the end of #0000FF80; six digits leave the colour opaque.
const Color kHalfBlue = Color::FromBytes(0, 0, 255, 128);

struct TagCase {
    std::string input;
    std::vector<ColorRun> expected;
};

class ColorTags : public testing::TestWithParam<TagCase> {};

TEST_P(ColorTags, SplitsIntoRuns) {
    const TagCase& c = GetParam();
    EXPECT_EQ(engine::ParseColorTags(c.input, kBase), c.expected) << c.input;
}

// Closing a nested tag returns to the enclosing colour, neighbouring runs of equal colour merge
// ("a" and "b" become "ab"), and empty tags give no run. Whatever is not a valid tag stays as
// visible text: an unknown name, five hex digits, a stray close or a missing bracket.
INSTANTIATE_TEST_SUITE_P(Table, ColorTags,
                         testing::Values(TagCase{"", {}}, TagCase{"plain", {{"plain", kBase}}},
                                         TagCase{"a <color=#FF0000>red</color> b",
                                                 {{"a ", kBase}, {"red", kRed}, {" b", kBase}}},
                                         TagCase{"<color=#0000FF80>x</color>", {{"x", kHalfBlue}}},
                                         TagCase{"<COLOR=Green>go</Color>", {{"go", kGreen}}},
                                         TagCase{"<color=\"red\">q</color>", {{"q", kRed}}},
                                         TagCase{"<color=red>a<color=green>b</color>c</color>d",
                                                 {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kBase}}},
                                         TagCase{"<color=red>open to the end", {{"open to the end", kRed}}},
                                         TagCase{"<color=red></color>", {}},
                                         TagCase{"<color=red>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
                                         TagCase{"<color=nope>x</color>", {{"<color=nope>x</color>", kBase}}},
                                         TagCase{"<color=#12345>x", {{"<color=#12345>x", kBase}}},
                                         TagCase{"stray </color> close", {{"stray </color> close", kBase}}},
                                         TagCase{"<b>bold</b> <color=red", {{"<b>bold</b> <color=red", kBase}}},
                                         TagCase{"<color=<color=red>x", {{"<color=", kBase}, {"x", kRed}}},
                                         TagCase{"1 < 2 > 0", {{"1 < 2 > 0", kBase}}}));

TEST(ColorTagsNames, KnowsTheCommonNamesIgnoringCase) {
    for (const char* name : {"red", "green", "blue", "yellow", "white", "black", "orange", "purple", "cyan", "magenta",
                             "grey", "gray", "GREY"}) {
        Color out;
        EXPECT_TRUE(engine::TryNamedColor(name, out)) << name;
    }
    Color out;
    // The whole name has to match; beginning with "red" is not enough.
    EXPECT_FALSE(engine::TryNamedColor("reddish", out));
}

} // namespace
