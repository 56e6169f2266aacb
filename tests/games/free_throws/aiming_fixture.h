#pragma once

#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace aimingtest {

/// A world for one aimed ball: the app managers for two players, a ledger, an aim marker "#aim" and whatever the
/// test adds; gravity is the ball's own business (gravityScale in the ball's description).
class AimingFixture : public ::testing::Test {
protected:
    AimingFixture() { game::RegisterAllComponents(registry); }

    /// Loads the managers, the ledger, the marker and the given objects (a JSON list without brackets).
    void Load(const std::string& objects) {
        fakes.settings.SetInt("PlayerCount", 2);
        host = std::make_unique<engine::HeadlessHost>(registry);
        const std::string scene = R"({"objects": [
            {"prefab": "prefabs/core/app_managers.json"},
            {"name": "Ledger", "components": [{"type": "AudioSource", "playOnAwake": false},
              {"type": "ScoreManager", "allowBotIfOnlyOnePlayer": false}]},
            {"name": "Aim", "id": "aim", "transform": {"position": [0, 0, 0]}},
            )" + objects + "]}";
        ASSERT_TRUE(host->LoadSceneJson(scene)) << log.Errors();
        host->Step(1);
    }

    /// A ball at x, y with a 2D body of the given mass and gravity scale, a circle, the joystick handler of player
    /// ID playerID and the ball component (with extra fields, a JSON tail like `, "shootPower": 5`).
    static std::string Ball(const std::string& component, float x, float y, float mass = 1, float gravityScale = 0,
                            int playerID = 0, const std::string& extra = "") {
        return R"({"name": "Ball", "id": "ball", "tag": "Player", "transform": {"position": [)" + std::to_string(x) +
               ", " + std::to_string(y) + R"(, 0]}, "components": [
                 {"type": "PlayerJoystickControlHandler", "myPlayerID": )" +
               std::to_string(playerID) + R"(},
                 {"type": "Rigidbody2D", "mass": )" +
               std::to_string(mass) + R"(, "gravityScale": )" + std::to_string(gravityScale) + R"(},
                 {"type": "CircleCollider2D", "radius": 0.3},
                 {"type": ")" +
               component + R"(", "aimObject": "#aim")" + extra + "}]}";
    }

    /// A spawn-position marker at x, y.
    static std::string Spot(const std::string& name, float x, float y) {
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
               std::to_string(y) + R"(, 0]}, "components": [{"type": "SpawnPosition"}]})";
    }

    engine::World& World() { return host->GetWorld(); }
    engine::Object* Find(const std::string& name) {
        for (engine::Object* object : World().AllObjects()) {
            if (object->name == name && !object->IsDestroyed()) {
                return object;
            }
        }
        return nullptr;
    }
    engine::Object& Aim() { return *Find("Aim"); }
    engine::Rigidbody2D& Body() { return *Find("Ball")->GetComponent<engine::Rigidbody2D>(); }
    engine::Vec3 Position(const std::string& name) { return Find(name)->GetTransform().Position(); }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

} // namespace aimingtest
