/*
 * Checks that the global services start with usable defaults and can be swapped for fakes within a
 * scope, and that the analytics file gets one JSON object per line.
 */
#include "platform/services.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "temp_folder.h"

namespace {

// The store holding 3 is not brought back after the scope: the final read gives the default 2. The
// fake clock starts at 12:00, so 90 minutes give 13:30.
TEST(Services, DefaultsExistAndFakesReplaceThemUntilReset) {
    engine::LogCapture log;
    platform::Services::Reset();
    platform::Settings().SetInt("PlayerCount", 3);
    EXPECT_FALSE(platform::Settings().IsPersistent());
    platform::GetAnalytics().CustomEvent("LoadLevel", {{"Level", "Tanks"}});
    EXPECT_FALSE(platform::GetUrlOpener().Open("http://example.com"));
    EXPECT_EQ(platform::GetAppInfo().PackageIdentifier(), "com.example.partygames");

    {
        platform::ScopedFakeServices fakes;
        EXPECT_EQ(&platform::Settings(), &fakes.settings);
        EXPECT_EQ(platform::Settings().GetInt("PlayerCount", 2), 2);
        platform::GetAnalytics().CustomEvent("RestartLevel", {{"Level", "Tanks"}});
        // ASSERT leaves the test here if the event is missing, before the result of Last is
        // dereferenced.
        ASSERT_EQ(fakes.analytics.Count("RestartLevel"), 1u);
        EXPECT_EQ(fakes.analytics.Last("RestartLevel")->values.at("Level"), "Tanks");
        fakes.clock.AdvanceMinutes(90);
        EXPECT_EQ(platform::GetClock().Now().ToString(), "2024-01-01 13:30:00");
    }
    EXPECT_EQ(platform::Settings().GetInt("PlayerCount", 2), 2);
}

// The byte 0xff is not valid UTF-8, which the JSON library's dump rejects by default, so the
// writer has to cope with it for the line to appear.
TEST(FileAnalytics, AppendsOneJsonLinePerEventEvenForInvalidText) {
    platform_test::TempFolder folder;
    const auto file = folder.Path() / "data" / "events.jsonl";
    {
        platform::FileAnalytics analytics(file);
        analytics.CustomEvent("LoadLevel", {{"Level", "Tanks"}, {"CurrentLevel", "MainMenu"}});
        analytics.CustomEvent("BugReport", {{"value", "bad \xff byte"}});
    }
    // A second object on the same file must add to it, not truncate it.
    platform::FileAnalytics(file).CustomEvent("shareEvent", {{"Type", "Screenshot Share Attempt"}});

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // parse throws on a malformed line, so reading the file back is itself a check.
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "LoadLevel");
    EXPECT_EQ(lines[0]["values"]["CurrentLevel"], "MainMenu");
    EXPECT_EQ(lines[1]["event"], "BugReport");
    EXPECT_EQ(lines[2]["values"]["Type"], "Screenshot Share Attempt");
}

} // namespace
