/*
 * Feeds argument lists to the command line parser and checks the options that come out, or the
 * reason given for a refusal. Nothing is started: the parser returns a result with an ok flag, an
 * error text and the options, and the usage text is searched separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/host/app_options.h"

namespace {

// The views point at the callers' string literals, which live for the whole program, so nothing
// dangles.
engine::AppOptionsResult Parse(std::vector<std::string_view> arguments) {
    return engine::ParseAppOptions(arguments);
}

TEST(AppOptionsTest, ReadsEveryFlag) {
    // Mixes both ways of giving a value, "--players=4" and "--frames" followed by "30", and uses
    // an upper-case .PNG ending, which must be accepted too.
    const auto result =
        Parse({"--scene", "Tanks", "--players=4", "--headless", "--frames", "30", "--screenshot", "/tmp/shot.PNG",
               "--size", "320x180", "--data-dir", "/tmp/data", "--seed", "7", "--verbose"});
    ASSERT_TRUE(result.ok) << result.error;
    const engine::AppOptions& o = result.options;
    EXPECT_EQ(o.scene, "Tanks");
    EXPECT_EQ(o.players, 4);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "/tmp/shot.PNG");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 180);
    EXPECT_EQ(o.dataDir, "/tmp/data");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_TRUE(o.verbose);

    const auto defaults = Parse({});
    ASSERT_TRUE(defaults.ok);
    // Zero stands for no player count given; it cannot be confused with a real value, because the
    // parser accepts only 1 to 6.
    EXPECT_EQ(defaults.options.players, 0);
    EXPECT_EQ(defaults.options.width, 1920);
    EXPECT_EQ(defaults.options.height, 1080);
    EXPECT_FALSE(defaults.options.verbose);
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(AppOptionsTest, RejectsUnknownAndMalformedFlagsWithAReason) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* says;
    };
    // Each expected text is only a part of the message, so the wording around it may change. A
    // missing value is refused with the same reason as a bad one, "5x" fails on its trailing
    // letter, and 99999999999 does not fit in 32 bits.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"scene"}, "unknown argument"},
        {{"--players", "0"}, "1 to 6"},
        {{"--players", "7"}, "1 to 6"},
        {{"--players", "two"}, "1 to 6"},
        {{"--players"}, "1 to 6"},
        {{"--headless", "--frames", "0"}, "at least 1"},
        {{"--headless", "--frames", "5x"}, "at least 1"},
        {{"--headless", "--screenshot", "shot.jpg"}, ".png"},
        {{"--frames", "10"}, "need --headless"},
        {{"--size", "800"}, "WIDTHxHEIGHT"},
        {{"--size", "0x600"}, "WIDTHxHEIGHT"},
        {{"--size", "-5x600"}, "WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--scene"}, "scene name"},
        {{"--headless=yes"}, "takes no value"},
        {{"--verbose=1"}, "takes no value"},
    };
    for (const Case& c : cases) {
        const auto result = Parse(c.arguments);
        // Set after parsing because the trace quotes the error text.
        SCOPED_TRACE(testing::Message() << c.arguments.front() << " -> " << result.error);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.says), std::string::npos);
    }
    const std::string usage = engine::AppUsage("party-games");
    EXPECT_NE(usage.find("--screenshot FILE.png"), std::string::npos);
    EXPECT_NE(usage.find("--verbose"), std::string::npos);
    EXPECT_NE(usage.find("window size in pixels (default 1280x720)"), std::string::npos)
        << "the size a window opens at";
}

} // namespace
