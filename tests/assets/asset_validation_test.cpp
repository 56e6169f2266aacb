/*
 * Checks the game's JSON data on disk. Two tests run the asset and scene-name checkers over the
 * shipped asset directory; the last builds a small tree under the temp directory with known bad
 * names and compares the findings exactly. A checker returns problem strings, and an empty list
 * means the data is good. The shipped-data tests join the strings into a report, so one failing
 * run prints them all.
 */
#include "engine/host/asset_validator.h"
#include "engine/scene/registry.h"
#include "menus/scene_name_check.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every scene and prefab that ships must load cleanly, so that data cannot rot unnoticed.
TEST(Assets, EverySceneAndPrefabLoadsAndResolvesEveryBinding) {
    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    game::RegisterAllComponents(registry);
    const auto problems = engine::ValidateAssets(registry, PARTY_ASSET_DIR);
    std::string report;
    for (const std::string& problem : problems) {
        report += problem + "\n";
    }
    EXPECT_TRUE(problems.empty()) << report;
}

// A menu entry or a game-over button naming a scene that does not ship would lead nowhere.
TEST(Assets, EverySceneNameInTheDataNamesASceneFile) {
    std::string report;
    for (const std::string& problem : game::UnknownSceneNames(PARTY_ASSET_DIR)) {
        report += problem + "\n";
    }
    EXPECT_TRUE(report.empty()) << report;
}

TEST(Assets, UnknownSceneNamesAreReportedWhereTheyAre) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "party-scene-names";
    // Files left by an interrupted run would add findings. The directories are created next
    // because an ofstream does not create missing parents.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // checker reads it.
    std::ofstream(root / "scenes" / "Menu.json") << R"(// lists and loads
        {"objects": [{"name": "Flow", "components": [
          {"type": "LoadRandomLevel", "availableScenes": ["Menu", "Gone"]},
          {"type": "Button", "onClick": [{"target": "Flow", "component": "LoadLevel", "call": "LoadLevelNow",
                                          "arg": "Lost"}]}]},
          {"prefab": "prefabs/keeper.json", "overrides": {"": {"components": {
            "LevelManager": {"availableGameLevels": [{"m_SceneName": "Away"}]}}}}}]})";
    std::ofstream(root / "prefabs" / "keeper.json") << R"({"name": "Keeper", "components": [
        {"type": "WaitAndLoadLevel", "levelToLoad": "Menu"}, {"type": "WaitAndLoadLevel", "levelToLoad": "Later"}]})";
    // Order counts in this comparison. "Menu" is absent because scenes/Menu.json exists, and the
    // double slash comes from the empty override key.
    const std::vector<std::string> expected = {
        "prefabs/keeper.json:/components/1/levelToLoad: no scene named \"Later\"",
        "scenes/Menu.json:/objects/0/components/0/availableScenes/1: no scene named \"Gone\"",
        "scenes/Menu.json:/objects/0/components/1/onClick/0/arg: no scene named \"Lost\"",
        "scenes/Menu.json:/objects/1/overrides//components/LevelManager/availableGameLevels/0: no scene named \"Away\"",
    };
    EXPECT_EQ(game::UnknownSceneNames(root.string()), expected);
    std::filesystem::remove_all(root);
}

} // namespace
