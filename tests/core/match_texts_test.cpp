/*
 * Checks the texts around a match: number formatting, the winner sentences with their colours and
 * names, the rules sentence for each win condition tested, and the score counters. The formatting
 * and rules functions are called directly, while the other tests load a scene built by
 * MatchFixture, because colours, player count and slots come from its managers. Tests that vary
 * the player count or the ledger load the scene anew for each case, since those values are taken
 * up on loading.
 */
#include "core/color_manager.h"
#include "core/game_info_text.h"
#include "core/number_text.h"
#include "core/time_left_text.h"
#include "core/win_text.h"
#include "match_fixture.h"

#include <tuple>

namespace {

using coretest::MatchFixture;
using Condition = game::WinConditionManager::WinCondition;

TEST(NumberText, OneDecimalRoundsAndNeverShowsNegativeZero) {
    const std::pair<float, const char*> cases[] = {{0.04f, "0.0"},  {35.27f, "35.3"}, {30.0f, "30.0"},
                                                   {-0.01f, "0.0"}, {12.96f, "13.0"}, {-2.5f, "-2.5"},
                                                   {1.25f, "1.3"},  {0.75f, "0.8"},   {-1.25f, "-1.3"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(game::FormatOneDecimal(value), text) << value;
    }
    // The general form drops a decimal that is zero, unlike the form above.
    EXPECT_EQ(game::FormatGeneral(30.0f), "30");
    EXPECT_EQ(game::FormatGeneral(12.5f), "12.5");
}

TEST_F(MatchFixture, SentencesCarryTheWinnersColourInHexAndWhiteOutsideTheTable) {
    Load(MatchScene(""));
    // The function is static, yet its colour comes from the loaded scene's table, so it needs Load
    // first. Slot 0 is shown as Player 1 in the first colour.
    EXPECT_EQ(game::WinText::WinnerSentence(0, 20, 35.27f),
              "<color=#FF0000>Player 1</color> has won with a score of <color=#FF0000>20</color> in 35.3 seconds!");
    // Slot 7 lies beyond the six colours: the text falls back to white and the number is still the
    // slot plus one.
    EXPECT_EQ(game::WinText::WinnerSentence(7, -4, 0.04f),
              "<color=#FFFFFF>Player 8</color> has won with a score of <color=#FFFFFF>-4</color> in 0.0 seconds!");

    auto& win = *TextOf("Announcement").GetComponent<game::WinText>();
    win.SetScoreTextLastManStanding(1, 3.0f);
    EXPECT_EQ(Announcement(), "<color=#00FF00>Player 2</color> has won in 3.0 seconds!");
    // The overload with a score gives the same sentence as WinnerSentence; the one without leaves
    // the score out.
    win.SetScoreTextLastManStanding(1, 9, 3.0f);
    EXPECT_EQ(Announcement(), game::WinText::WinnerSentence(1, 9, 3.0f));
    win.SetScoreTextAllPointsLost(2, 1.25f);
    EXPECT_EQ(Announcement(), "<color=#0000FF>Player 3</color> has lost all points in 1.3 seconds!")
        << "halves round up";
    win.SetScoreTextLastPlayerLost(3, 8.0f);
    EXPECT_EQ(Announcement(), "<color=#FFFF00>Player 4</color> has lost after 8.0 seconds!");
}

TEST_F(MatchFixture, TheOpponentOfOnePersonIsNamedTheComputer) {
    // Stored player count, whether the ledger keeps the computer's slot, and how slot 1 is named.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "", "The computer"}, {1, R"("allowBotIfOnlyOnePlayer": false)", "Player 2"}, {2, "", "Player 2"}};
    for (const auto& [players, ledger, name] : cases) {
        SCOPED_TRACE(name);
        Load(MatchScene("", ledger), players);
        auto& win = *TextOf("Announcement").GetComponent<game::WinText>();
        win.SetScoreTextLastManStanding(1, 3.0f);
        EXPECT_EQ(Announcement(), std::string("<color=#00FF00>") + name + "</color> has won in 3.0 seconds!");
        // The computer's name applies to slot 1 only; slot 0 keeps its number in all three cases.
        win.SetScoreTextLastManStanding(0, 3.0f);
        EXPECT_EQ(Announcement(), "<color=#FF0000>Player 1</color> has won in 3.0 seconds!");
    }
}

TEST_F(MatchFixture, SeveralWinnersCycleInRealTimeWhileTimeStandsStill) {
    Load(MatchScene(""));
    // With the time scale at 0, the cycle can advance on real time only.
    World().GetTime().timeScale = 0;
    engine::Text& text = TextOf("Announcement");
    // Not white, so that a fade that overwrote the red channel would show up below.
    text.color = engine::Color{0.9f, 0.9f, 0.9f, 1.0f};
    text.GetComponent<game::WinText>()->SetScoreText({0, 3}, {20, 20}, 12.0f);
    const std::string first = game::WinText::WinnerSentence(0, 20, 12.0f);
    const std::string second = game::WinText::WinnerSentence(3, 20, 12.0f);

    // Seconds into the cycle, the sentence shown and its alpha (fading in for 4/3 s, out after 8/3 s, 4 s a turn).
    struct Sample {
        double at;
        const std::string* shown;
        float alpha;
    };
    // 0.5 s into a turn alpha is 0.5 / (4/3) = 0.375, and 0.5 s before its end it is 0.375 again.
    // 4.5 s is half a second into the second winner's turn, and 8.5 s is in a third turn, which
    // wraps round to the first winner.
    const Sample samples[] = {{0.5, &first, 0.375f},  {1.5, &first, 1.0f},  {2.5, &first, 1.0f},  {3.5, &first, 0.375f},
                              {4.5, &second, 0.375f}, {6.0, &second, 1.0f}, {8.5, &first, 0.375f}};
    double elapsed = 0;
    for (const Sample& sample : samples) {
        // Sample times count from the start of the cycle, so only the difference from the previous
        // sample is stepped.
        host->StepSeconds(sample.at - elapsed);
        elapsed = sample.at;
        EXPECT_EQ(text.text, *sample.shown) << "at " << sample.at;
        // During a fade alpha changes by 0.75 a second, so this tolerance allows for about 0.05 s
        // of frame rounding.
        EXPECT_NEAR(text.color.a, sample.alpha, 0.04f) << "at " << sample.at;
        EXPECT_FLOAT_EQ(text.color.r, 0.9f) << "only alpha fades";
    }
    EXPECT_DOUBLE_EQ(World().GetTime().time, 0.0) << "no scaled time passed";

    // A single winner after a cycle: shown at once, fully visible, and no longer replaced.
    text.GetComponent<game::WinText>()->SetScoreText({2}, {7}, 1.0f);
    EXPECT_EQ(text.text, game::WinText::WinnerSentence(2, 7, 1.0f));
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
    // Longer than a turn of 4 s, so a cycle left running by the earlier call would have replaced
    // the text by now.
    host->StepSeconds(5);
    EXPECT_EQ(text.text, game::WinText::WinnerSentence(2, 7, 1.0f));
}

TEST(GameInfoText, RulesSentencePerCondition) {
    // The sentences begin with a space because they are appended to the game's own description. In
    // these cases the score appears only for ScoreReached and the timer only for
    // TimeOverHighestScore, written without a needless decimal: 30, but 12.5.
    const std::tuple<Condition, int, float, const char*> cases[] = {
        {Condition::ScoreReached, 15, 30, " Score <color=#7EE8A0>15</color> to win."},
        {Condition::TimeOverHighestScore, 20, 30, " You have <color=#7EE8A0>30 seconds</color>."},
        {Condition::TimeOverHighestScore, 20, 12.5f, " You have <color=#7EE8A0>12.5 seconds</color>."},
        {Condition::LastManStanding, 20, 30, " The <color=#7EE8A0>last player alive</color> wins."},
        {Condition::EveryoneDead, 20, 30, " The <color=#7EE8A0>highest score</color> wins."},
        {Condition::AllPointsLost, 20, 30, " The first player to lose all points loses the game."},
        {Condition::LastToReachScoreLoses, 20, 30, " The last player loses the game."},
    };
    for (const auto& [condition, score, timer, sentence] : cases) {
        EXPECT_EQ(game::GameInfoText::WinConditionSentence(condition, score, timer), sentence);
    }
}

TEST_F(MatchFixture, RulesPanelTextsComeFromTheSceneDataOrStayAsTheyAre) {
    // Starts with a comma because MatchScene appends it to the object list. The second label names
    // no text type and shows the rules.
    const std::string labels = R"(,{"name": "Name", "components": [{"type": "Text", "text": "keep"},
                                      {"type": "GameInfoText", "myTextType": "GameName"}]},
                                  {"name": "Rules", "components": [{"type": "Text", "text": "keep"},
                                      {"type": "GameInfoText"}]})";
    Load(MatchScene(R"("scoreToReach": 7)", "", labels));
    // With no InfoTextData in the scene both labels keep their text. The rules label does not even
    // show the judge's condition, although a judge is there.
    EXPECT_EQ(TextOf("Name").text, "keep");
    EXPECT_EQ(TextOf("Rules").text, "keep");

    Load(MatchScene(R"("scoreToReach": 7)", "",
                    labels + R"(,{"name": "Info", "components": [{"type": "InfoTextData", "gameNameText": "Tanks",
                                  "gameInfoText": "Shoot the others."}]})"));
    // The data object comes after the labels in the scene, so they must find it whatever the
    // order. The rules label joins its text and the judge's sentence, here with the 7 set above.
    EXPECT_EQ(TextOf("Name").text, "Tanks");
    EXPECT_EQ(TextOf("Rules").text, "Shoot the others. Score <color=#7EE8A0>7</color> to win.");
}

TEST_F(MatchFixture, CountersTakeTheirColourAndHideForPlayersWhoDoNotPlay) {
    // With one player slot 1 stays visible as well, because the ledger keeps it for the computer.
    // From there on the visible slots match the player count.
    const std::pair<int, std::vector<bool>> cases[] = {
        {1, {true, true, false, false, false, false}},
        {3, {true, true, true, false, false, false}},
        {6, {true, true, true, true, true, true}},
    };
    for (const auto& [players, visible] : cases) {
        Load(MatchScene(""), players);
        for (int id = 0; id < 6; ++id) {
            engine::Text& counter = TextOf("Counter" + std::to_string(id));
            EXPECT_EQ(counter.Enabled(), visible[static_cast<size_t>(id)]) << players << " players, slot " << id;
            // The colour is checked for hidden counters too: not playing disables the text but
            // does not keep it from being coloured.
            EXPECT_EQ(counter.color, game::ColorManager::Instance->playerColors[static_cast<size_t>(id)]);
        }
    }
    // Without the computer's slot, one player leaves counter 1 hidden.
    Load(MatchScene("", R"("allowBotIfOnlyOnePlayer": false)"), 1);
    EXPECT_FALSE(TextOf("Counter1").Enabled());
}

TEST_F(MatchFixture, ACounterRefreshLogsItsNameAndIgnoresSlotsBeyondTheLedger) {
    // Three players give the ledger slots 0 to 2, so Counter3 is the first one beyond it.
    Load(MatchScene(""), 3);
    // Drops what loading logged, so the checks below see only the refresh caused by the score
    // change.
    log.Clear();
    Ledger().IncreasePlayerScore(1, 4);
    EXPECT_EQ(TextOf("Counter1").text, "4");
    EXPECT_TRUE(log.Contains("update score Counter1"));
    EXPECT_FALSE(log.Contains("update score Counter3"));
    // The dash is the placeholder from MatchScene, so this counter has not been written at all.
    EXPECT_EQ(TextOf("Counter3").text, "-");
}

} // namespace
