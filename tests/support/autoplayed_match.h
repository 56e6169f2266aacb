#pragma once

#include "core/win_condition_manager.h"
#include "engine/graphics/render_system.h"
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "input/autoplay.h"
#include "input/result_lines.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <string>
#include <vector>

namespace test {

/// A game scene loaded for a number of players and driven by autoplay through its real on-screen controls.
class AutoplayedMatch {
public:
    /// screen: the size the scene is laid out for (zero: the default 1920 x 1080).
    AutoplayedMatch(const std::string& scene, int players, uint32_t seed, glm::ivec2 screen = {0, 0}) {
        game::RegisterAllComponents(registry_);
        fakes_.settings.SetInt("PlayerCount", players);
        engine::HeadlessOptions options;
        options.seed = seed;
        host_ = std::make_unique<engine::HeadlessHost>(registry_, options);
        if (screen.x > 0 && screen.y > 0) {
            host_->GetWorld().GetSystem<engine::RenderSystem>().SetFallbackScreenSize(screen);
            host_->GetWorld().GetSystem<engine::UiSystem>().SetScreenSize(engine::Vec2(screen));
            // Fingers land on that screen too, not on the default one.
            host_->GetWorld().GetSystem<engine::InputSystem>().SetWindowMetrics(engine::Vec2(screen), 1.0f);
        }
        loaded_ = host_->LoadScene(scene);
        host_->GetWorld().GetSystem<game::Autoplay>().Start(seed);
        host_->Step(2);
    }

    bool Loaded() const { return loaded_; }
    /// Runs frames under autoplay.
    void Step(int frames) { host_->Step(frames); }
    engine::World& World() { return host_->GetWorld(); }
    const engine::LogCapture& Log() const { return log_; }

    /// Steps until the judge has ended the match and announced it, or maxFrames ran; the announced sentences.
    std::vector<std::string> PlayToTheEnd(int maxFrames) {
        game::ResultLines results;
        std::vector<std::string> sentences;
        host_->StepUntil(
            [&] {
                for (std::string& line : results.Poll(World())) {
                    sentences.push_back(std::move(line));
                }
                const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
                return judge != nullptr && judge->GameEnded() && !sentences.empty();
            },
            maxFrames);
        return sentences;
    }

private:
    platform::ScopedFakeServices fakes_;
    engine::LogCapture log_;
    engine::Registry registry_;
    std::unique_ptr<engine::HeadlessHost> host_;
    bool loaded_ = false;
};

/// The sentence of a match won by one player.
inline const char* kOneWinnerSentence = "^(Player [1-6]|The computer) has won in [0-9]+\\.[0-9] seconds!$";

} // namespace test
