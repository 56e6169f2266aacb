/*
 * Builds and owns the headless scene that the wave tests run in. Load stores the player count,
 * creates a new host, wraps the test's objects in the standard managers and steps once; the lookup
 * helpers then read from that host. Calling Load again discards the previous world and every
 * reference into it.
 */
#pragma once

#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace wavestest {

/// A headless host over a wave-game scene: app managers with six colours, a ledger, a time manager that leaves
/// time running unless told otherwise, and the objects a test adds.
class WavesFixture : public ::testing::Test {
protected:
    WavesFixture() { game::RegisterAllComponents(registry); }

    void Load(const std::string& objects, int storedPlayers = 2, float startTimeScale = 1) {
        // Stored before the scene is loaded, so the managers find the count when they start.
        fakes.settings.SetInt("PlayerCount", storedPlayers);
        host = std::make_unique<engine::HeadlessHost>(registry);
        const std::string scene = R"({"objects": [
            {"name": "Managers", "components": [{"type": "PlayerCountManager"},
             {"type": "ColorManager", "playerColors": ["#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#00FFFF",
                                                      "#FF00FF"]}]},
            {"name": "Ledger", "components": [{"type": "ScoreManager", "allowBotIfOnlyOnePlayer": false}]},
            {"name": "Time", "components": [{"type": "TimeManager", "startTimeScale": )" +
                                  std::to_string(startTimeScale) + "}]}," + objects + "]}";
        // A failed assertion returns only from Load, not from the calling test.
        ASSERT_TRUE(host->LoadSceneJson(scene)) << log.Errors();
        host->Step(1);
    }

    engine::World& World() { return host->GetWorld(); }
    engine::Object& Find(const std::string& name) {
        engine::Object* object = World().FindByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    /// Live objects of this name (clones keep their template's name).
    int CountNamed(const std::string& name) {
        int count = 0;
        for (const engine::Object* object : World().AllObjects()) {
            // Objects that are destroyed but still listed, or switched off, do not count.
            if (object->name == name && !object->IsDestroyed() && object->ActiveInHierarchy()) {
                ++count;
            }
        }
        return count;
    }
    template <typename T> T& Get(const std::string& name) { return *Find(name).GetComponent<T>(); }

    // Members are destroyed in reverse order, so the host goes first while the registry, the log
    // and the fake services it runs on still exist.
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

} // namespace wavestest
