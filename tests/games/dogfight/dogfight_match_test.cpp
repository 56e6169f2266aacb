/*
 * Plays whole matches without a person, over several player counts and both landscape and portrait
 * screens. For each seed a new match is loaded, its planes are checked for number and colour, and
 * it runs until its announcement, from which the length is read. The median length per setup is
 * judged at the end, so one quick match does not fail it.
 */
#include "core/color_manager.h"
#include "core/player_id.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/object.h"
#include "games/dogfight/dogfight_player_movement.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

// One row of the suite: how many people play, and the screen size in pixels.
struct MatchSetup {
    int players;
    glm::ivec2 screen;
};

class DogfightMatchTest : public ::testing::TestWithParam<MatchSetup> {};

// Autoplay flies every seat's plane and presses play and restart: each match ends by itself with one winner, the
// demo stays in the scene, and the matches last long enough to be a fight.
TEST_P(DogfightMatchTest, AutoplayedMatchesEndWithOneWinnerAndLastTensOfSeconds) {
    const MatchSetup setup = GetParam();
    std::vector<float> lengths;
    // The seeds handed over are 3001 to 3003, the same in each setup.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        test::AutoplayedMatch match("Dogfight", setup.players, 3000u + seed, setup.screen);
        ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
        // One plane per person, plus the computer's when one person plays, each in its player's colour.
        const auto planes = match.World().FindAll<game::Dogfight_PlayerMovement>();
        // A lone player faces one computer plane, so 1 gives 2 planes, while 4 gives 4.
        EXPECT_EQ(planes.size(), setup.players == 1 ? 2u : static_cast<size_t>(setup.players));
        for (const auto* plane : planes) {
            auto* wings = plane->GetTransform().Find("Model/Wings")->GetObject().GetComponent<engine::MeshRenderer>();
            const int id = plane->GetComponent<game::PlayerID>()->myID;
            EXPECT_EQ(wings->GetMaterial()->color, game::ColorManager::PlayerColor(id)) << "player " << id;
        }

        // 60 * 60 * 3 = 10800 frames, three minutes at 60 frames a second.
        const std::vector<std::string> sentences = match.PlayToTheEnd(60 * 60 * 3);
        ASSERT_EQ(sentences.size(), 1u) << "one announcement within three minutes";
        ASSERT_TRUE(std::regex_match(sentences[0], std::regex(test::kOneWinnerSentence))) << sentences[0];
        // Cuts the text behind " in ", four characters long, and stof reads the number up to the
        // first character that does not belong to it. The pattern is checked first because this
        // relies on the wording.
        lengths.push_back(std::stof(sentences[0].substr(sentences[0].find(" in ") + 4)));
        EXPECT_EQ(match.World().ActiveSceneName(), "Dogfight");
        EXPECT_EQ(match.Log().ErrorCount(), 0u) << match.Log().Errors();
    }
    std::sort(lengths.begin(), lengths.end());
    // With three sorted lengths the index is 3 / 2 = 1, the middle one.
    EXPECT_GE(lengths[lengths.size() / 2], 10.0f)
        << "median of " << lengths[0] << ", " << lengths[1] << ", " << lengths[2] << " s";
}

INSTANTIATE_TEST_SUITE_P(Seats, DogfightMatchTest,
                         ::testing::Values(MatchSetup{1, {1920, 1080}}, MatchSetup{2, {1920, 1080}},
                                           MatchSetup{4, {1920, 1080}}, MatchSetup{6, {1920, 1080}},
                                           MatchSetup{1, {1080, 2340}}, MatchSetup{6, {1080, 2340}}),
                         [](const ::testing::TestParamInfo<MatchSetup>& param) {
                             // Builds names such as 6PlayersOn1080x2340. GoogleTest needs them
                             // unique and without spaces or punctuation.
                             return std::to_string(param.param.players) + "PlayersOn" +
                                    std::to_string(param.param.screen.x) + "x" + std::to_string(param.param.screen.y);
                         });

} // namespace
