#pragma once

#include "core/win_condition_manager.h"
#include "engine/animation/animator.h"
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace test {

/// A game scene started on its own for a number of players, played to its end by a given win (a function that makes
/// the match end) and its game-over panel pressed with a finger: Restart must play the scene again from a fresh
/// match, Menu must go to the main menu.
inline void CheckRestartAndMenu(const std::string& scene, int players, const std::function<void()>& win) {
    platform::ScopedFakeServices fakes;
    fakes.settings.SetInt("PlayerCount", players);
    // Ads off: the panel's own buttons are under test here, not the interstitial they may show first.
    fakes.settings.SetInt("Ads", 0);
    engine::LogCapture log;
    engine::Registry registry;
    game::RegisterAllComponents(registry);
    engine::HeadlessHost host(registry);
    ASSERT_TRUE(host.LoadScene(scene)) << log.Errors();
    host.Step(2);
    auto find = [&](const std::string& path) -> engine::Object* {
        const size_t slash = path.find('/');
        for (engine::Object* root : host.GetWorld().Roots()) {
            if (!root->IsDestroyed() && root->name == path.substr(0, slash)) {
                engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1));
                return found != nullptr ? &found->GetObject() : nullptr;
            }
        }
        return nullptr;
    };
    auto tap = [&](const std::string& path) {
        engine::Object* object = find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::Vec2 at = object->GetComponent<engine::RectTransform>()->ScreenBounds().Centre();
        auto& input = host.GetWorld().GetSystem<engine::InputSystem>();
        input.InjectPointerDown(7, at.x, at.y);
        host.Step();
        input.InjectPointerUp(7, at.x, at.y);
        host.Step();
    };
    auto playAndWin = [&] {
        tap("Canvas/RulesPanel/PlayButton");
        host.StepSeconds(4.0);
        win();
        ASSERT_TRUE(host.StepUntil([] { return game::WinConditionManager::Instance->GameEnded(); }, 600));
        host.StepSeconds(1.5);
        ASSERT_TRUE(find("Canvas/GameOverPanel")->GetComponent<engine::Animator>()->GetBool("isOpen"));
    };
    playAndWin();
    tap("Canvas/GameOverPanel/RestartButton");
    host.Step();
    EXPECT_EQ(host.GetWorld().ActiveSceneName(), scene);
    ASSERT_TRUE(game::WinConditionManager::Instance);
    EXPECT_FALSE(game::WinConditionManager::Instance->GameEnded()) << "a fresh match";
    playAndWin();
    tap("Canvas/GameOverPanel/MenuButton");
    host.Step();
    EXPECT_EQ(host.GetWorld().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

} // namespace test
