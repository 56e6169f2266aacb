#pragma once

#include "ads/ads_manager.h"
#include "ads/simulated_ad_screen.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace adstest {

/// Fake services (the clock stands at 2024-01-01 12:00 until moved), captured log and a headless host.
class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        game::RegisterAllComponents(registry);
        host = std::make_unique<engine::HeadlessHost>(registry);
    }
    ~AdsFixture() override { host.reset(); }

    engine::World& World() { return host->GetWorld(); }

    /// Loads a scene of these objects (JSON array items) and runs its start hooks.
    void LoadObjects(const std::string& objects, const std::string& name = "AdScene") {
        World().Loader().AddInlineScene(name, R"({"objects": [)" + objects + "]}");
        ASSERT_TRUE(host->LoadScene(name)) << log.Errors();
        World().RunPendingStarts();
    }
    /// A scene with the scheduler alone (default fields, ids given).
    void LoadScheduler(const std::string& extraFields = "") {
        LoadObjects(R"({"name": "Ads", "components": [{"type": "AdsManager", "primary_bannerID": "b",
                     "primary_interstitialID": "i", "primary_rewardedVideoID": "r")" +
                    extraFields + "}]}");
    }
    game::AdsManager& Ads() {
        EXPECT_NE(game::AdsManager::Instance, nullptr);
        return *game::AdsManager::Instance;
    }
    platform::DateTime At(int year, int month, int day, int hour, int minute) {
        return *platform::DateTime::FromCivil(year, month, day, hour, minute, 0);
    }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

} // namespace adstest
