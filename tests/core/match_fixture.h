/*
 * Gives the match tests a common base that builds a small match scene from JSON, loads it into a
 * new headless world and offers short ways to its managers and texts. A test usually passes
 * MatchScene's result to Load, then drives the scene through Ledger, Judge or the host and reads
 * the outcome with TextOf. Load may be called repeatedly within a test; each call replaces the
 * world, so references taken from the previous one must not be used afterwards.
 */
#pragma once

#include "core/score_manager.h"
#include "core/win_condition_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"
#include "engine/ui/graphic.h"
#include "platform/services.h"
#include "registration/game_registration.h"
#include "support/probe_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace coretest {

/// A fresh registry, fake services, captured log and a headless host for one match scene.
class MatchFixture : public ::testing::Test {
protected:
    MatchFixture() {
        game::RegisterAllComponents(registry);
        test::RegisterProbes(registry);
        // The journal does not belong to the fixture, so entries from an earlier test would still
        // be in it.
        test::Journal().clear();
    }

    /// Stores the player count the app-wide manager will read, then loads the scene.
    void Load(const std::string& objects, int storedPlayers = 2) {
        fakes.settings.SetInt("PlayerCount", storedPlayers);
        host = std::make_unique<engine::HeadlessHost>(registry);
        // A failed ASSERT leaves only this function, not the calling test.
        ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [)" + objects + "]}")) << log.Errors();
        // Runs the start step without advancing a frame, so a test can read started components
        // right after Load with no time elapsed.
        host->GetWorld().RunPendingStarts();
    }

    /// A match scene: app managers with six colours, ledger, judge with the given fields, announcement, game-over
    /// panel and six counters.
    static std::string MatchScene(const std::string& judgeFields, const std::string& ledgerFields = "",
                                  const std::string& extra = "") {
        // Each counter begins with a comma because it is appended to a list that already has
        // entries; extra must begin with one too. judgeFields and ledgerFields come without a
        // leading comma, which is added below only if they are not empty.
        std::string counters;
        for (int id = 0; id < 6; ++id) {
            counters += R"(,{"name": "Counter)" + std::to_string(id) +
                        R"(", "components": [{"type": "Text", "text": "-"},
                {"type": "ScoreText", "playerID": )" +
                        std::to_string(id) + "}]}";
        }
        return R"({"name": "Managers", "components": [{"type": "PlayerCountManager"},
                   {"type": "ColorManager", "playerColors": ["#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#00FFFF",
                                                             "#FF00FF"]}]},
                  {"name": "Ledger", "components": [{"type": "AudioSource", "playOnAwake": false},
                   {"type": "ScoreManager")" +
               (ledgerFields.empty() ? "" : ", " + ledgerFields) + R"(}]},
                  {"name": "Judge", "id": "judge", "components": [{"type": "WinConditionManager")" +
               (judgeFields.empty() ? "" : ", " + judgeFields) + R"(}]},
                  {"name": "TimeLeft", "components": [{"type": "Text", "text": "target"}, {"type": "TimeLeftText"}]},
                  {"name": "Announcement", "components": [{"type": "Text", "text": ""}, {"type": "WinText"}]})" +
               counters + extra;
    }

    engine::World& World() { return host->GetWorld(); }
    // Valid only after loading a scene that contains the ledger; the same holds for Judge and its
    // component.
    game::ScoreManager& Ledger() { return *game::ScoreManager::Instance; }
    game::WinConditionManager& Judge() { return *game::WinConditionManager::Instance; }
    engine::Text& TextOf(const std::string& objectName) {
        engine::Object* object = nullptr;
        // The scan does not stop at a match, so the last object of that name wins.
        for (engine::Object* candidate : World().AllObjects()) {
            if (candidate->name == objectName) {
                object = candidate;
            }
        }
        EXPECT_NE(object, nullptr) << objectName;
        return *object->GetComponent<engine::Text>();
    }
    const std::string& Announcement() { return TextOf("Announcement").text; }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    // Declared last and therefore destroyed first, while the registry, log and fake services are
    // still alive.
    std::unique_ptr<engine::HeadlessHost> host;
};

} // namespace coretest
