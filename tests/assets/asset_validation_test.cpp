#include "engine/host/asset_validator.h"
#include "engine/scene/registry.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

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

} // namespace
