#pragma once

#include "core/player_count_manager.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "menus/app_startup_script.h"
#include "menus/level_manager.h"
#include "menus/random_level_manager.h"
#include "platform/services.h"
#include "registration/game_registration.h"
#include "support/find_by_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace menustest {

/// A fresh registry, fake services, captured log and a headless host whose scenes are given inline by name.
class MenusFixture : public ::testing::Test {
protected:
    MenusFixture() {
        game::RegisterAllComponents(registry);
        game::LevelManager::Instance = nullptr;
        game::RandomLevelManager::Instance = nullptr;
        game::PlayerCountManager::Instance = nullptr;
        game::AppStartupScript::veryFirstCallInApp = true;
        host = std::make_unique<engine::HeadlessHost>(registry);
    }

    engine::World& World() { return host->GetWorld(); }
    engine::InputSystem& Input() { return World().GetSystem<engine::InputSystem>(); }

    /// Makes a scene of these objects loadable by name.
    void AddScene(const std::string& name, const std::string& objects) {
        World().Loader().AddInlineScene(name, R"({"objects": [)" + objects + "]}");
    }
    /// Loads a scene now and runs its start hooks.
    void Load(const std::string& name) {
        ASSERT_TRUE(host->LoadScene(name)) << log.Errors();
        World().RunPendingStarts();
    }
    /// The first live object reached by a path of names from a root ("Canvas/Panel/Button").
    engine::Object* Find(const std::string& path) { return test::FindByPath(World(), path); }
    /// Presses and releases the mouse at the centre of a user-interface element, one frame each.
    void Click(const std::string& path) {
        engine::Object* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::Rect bounds = object->GetComponent<engine::RectTransform>()->ScreenBounds();
        const float x = bounds.x + bounds.w * 0.5f;
        const float y = bounds.y + bounds.h * 0.5f;
        Input().InjectPointerDown(-1, x, y);
        host->Step();
        Input().InjectPointerUp(-1, x, y);
        host->Step();
    }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

} // namespace menustest
