/*
 * Turns the result of a match into sentences and writes them to the Text component of the same
 * object. Names and scores are wrapped in colour tags by the static builders. SetScoreText shows a
 * single sentence at once, but for two or more it starts the DisplayWinTexts routine, which
 * changes the text and its alpha frame by frame. The routine stores the colour it started from in
 * fullColor, and StopCycle puts it back when a cycle is cut short.
 */
#include "core/win_text.h"

#include "core/color_manager.h"
#include "core/number_text.h"
#include "core/player_count_manager.h"
#include "core/score_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// With one person and the computer opponent in the ledger, slot 1 is the computer's.
bool IsComputer(int playerID) {
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    return playerID == 1 && ledger != nullptr && ledger->allowBotIfOnlyOnePlayer &&
           PlayerCountManager::CurrentPlayerCount0To5() == 0;
}

std::string PlayerName(int playerID) {
    const std::string name = IsComputer(playerID) ? "The computer" : "Player " + std::to_string(playerID + 1);
    return WinText::ColorTag(playerID) + name + "</color>";
}

// Triangle wave of period 2 and height 1.
float PingPong(float x) {
    // Negative input counts as 0. For example 0.5 gives 0.5, 1.5 gives 0.5 and 2.25 gives 0.25.
    const float phase = std::fmod(std::max(x, 0.0f), 2.0f);
    return phase <= 1.0f ? phase : 2.0f - phase;
}

} // namespace

std::string WinText::ColorTag(int playerID) {
    return "<color=#" + ColorManager::PlayerColor(playerID).ToHexRGB() + ">";
}

std::string WinText::WinnerSentence(int playerID, int score, float time) {
    return PlayerName(playerID) + " has won with a score of " + ColorTag(playerID) + std::to_string(score) +
           "</color> in " + FormatOneDecimal(time) + " seconds!";
}

std::string WinText::NoWinnerSentence(float time) {
    return "Nobody has won in " + FormatOneDecimal(time) + " seconds!";
}

engine::Text* WinText::TextDisplay() {
    // Looked up on first use and then kept; callers must expect null.
    if (!myText) {
        myText = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    }
    return myText.Get();
}

void WinText::Show(const std::string& sentence) {
    if (engine::Text* text = TextDisplay()) {
        text->SetText(sentence);
    }
}

void WinText::StopCycle() {
    if (!cycling_) {
        return;
    }
    StopAllRoutines();
    cycling_ = false;
    // A cycle stopped halfway through a fade would leave the next announcement faint.
    if (engine::Text* text = TextDisplay()) {
        text->color = fullColor;
    }
}

void WinText::SetScoreText(const std::vector<int>& playerIDs, const std::vector<int>& playerScores, float time) {
    winTexts.clear();
    winTexts.reserve(playerIDs.size());
    for (size_t i = 0; i < playerIDs.size(); ++i) {
        // The lists run in parallel; at() throws when there are fewer scores than IDs.
        winTexts.push_back(WinnerSentence(playerIDs[i], playerScores.at(i), time));
    }
    // The old cycle has to end first, because DisplayWinTexts takes the text's current colour as
    // the full one and would otherwise start from a half-faded one.
    StopCycle();
    if (winTexts.size() >= 2) {
        cycling_ = true;
        StartRoutine(DisplayWinTexts());
    } else if (winTexts.size() == 1) {
        Show(winTexts.front());
    } else {
        Show(NoWinnerSentence(time));
    }
}

void WinText::SetScoreTextLastManStanding(int playerID, float time) {
    Show(PlayerName(playerID) + " has won in " + FormatOneDecimal(time) + " seconds!");
}

void WinText::SetScoreTextLastManStanding(int playerID, int playerScore, float time) {
    Show(WinnerSentence(playerID, playerScore, time));
}

void WinText::SetScoreTextAllPointsLost(int playerID, float time) {
    Show(PlayerName(playerID) + " has lost all points in " + FormatOneDecimal(time) + " seconds!");
}

void WinText::SetScoreTextLastPlayerLost(int playerID, float time) {
    Show(PlayerName(playerID) + " has lost after " + FormatOneDecimal(time) + " seconds!");
}

engine::Routine WinText::DisplayWinTexts() {
    engine::Text* text = TextDisplay();
    if (text == nullptr || winTexts.empty()) {
        co_return;
    }
    pingPongTime = 0;
    currentIndex = 0;
    text->SetText(winTexts[0]);
    fullColor = text->color;
    lowColor = fullColor.WithAlpha(0.0f);
    const auto period = static_cast<float>(timeForText);
    while (true) {
        text = TextDisplay();
        if (text == nullptr || winTexts.empty()) {
            co_return;
        }
        // With a period of 2 the counter needs 4 real seconds to get from 0 to 2, one whole rise
        // and fall of PingPong.
        pingPongTime += GetTime().unscaledDeltaTime / period;
        // The factor 1.5 keeps the sentence at full strength while PingPong is at least 2/3, here
        // from about 1.3 to 2.7 seconds of the 4.
        text->color = engine::Color::Lerp(lowColor, fullColor, std::clamp(1.5f * PingPong(pingPongTime), 0.0f, 1.0f));
        if (pingPongTime >= period) {
            ++currentIndex;
            // The sentence changes when the alpha is back near zero, so the swap is hardly seen.
            // currentIndex keeps growing and the remainder wraps it: three winners give 0, 1, 2,
            // 0.
            text->SetText(winTexts[static_cast<size_t>(currentIndex) % winTexts.size()]);
            pingPongTime = 0;
        }
        // One step per frame, each using the real time of the frame before.
        co_await engine::NextFrame();
    }
}

} // namespace game
