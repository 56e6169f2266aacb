/*
 * Describes the match components to the engine's registry: under a string name each gets the
 * fields that data can set and the operations that can be called by name. Enums come first, then
 * the components whose fields use them. Where the start order matters, a component also gets an
 * execution order from the constants below; lower numbers go first. The strings are separate from
 * the C++ names, so renaming a member does not change them, while changing a string breaks data
 * that uses the old one.
 */
#include "core/register_core.h"

#include "core/animation_manager.h"
#include "core/color_manager.h"
#include "core/game_info_text.h"
#include "core/gameplay_panel_tag.h"
#include "core/info_text_data.h"
#include "core/match_countdown.h"
#include "core/match_sandbox.h"
#include "core/play_button.h"
#include "core/player_button_manager.h"
#include "core/player_count_manager.h"
#include "core/ready_button.h"
#include "core/score_manager.h"
#include "core/score_text.h"
#include "core/time_left_text.h"
#include "core/time_manager.h"
#include "core/win_condition_manager.h"
#include "core/win_text.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

namespace {

// The app-wide managers settle their instance before anything else is created; in a game scene the ledger sizes
// its arrays first, the counters then take their colour, and only then does the judge write lives or points.
constexpr int kAppManagerOrder = -1000;
// Ahead of ledger, counters and judge, so what the sandbox sets up on its turn is in place before
// theirs.
constexpr int kSandboxOrder = -60;
// Must stay below the counter and judge values, because both rely on the ledger's arrays having
// their size.
constexpr int kLedgerOrder = -50;
constexpr int kCounterOrder = -40;
// The highest of these values: the judge writes into the ledger and so needs the ledger and
// counters ready. A new component that must run between two steps fits into the gaps of ten, for
// example -35 between counters and judge.
constexpr int kJudgeOrder = -30;

} // namespace

void RegisterCore(engine::Registry& registry) {
    using Count = PlayerCountManager::PlayerCountEnum;
    // The names stand for values 0 to 5, one less than the number of players: "fourPlayer" is 3. A
    // new enum value needs its own entry here, or it has no name to be chosen by.
    registry.Enum<Count>("PlayerCountEnum", {{"onePlayer", Count::onePlayer},
                                             {"twoPlayer", Count::twoPlayer},
                                             {"threePlayer", Count::threePlayer},
                                             {"fourPlayer", Count::fourPlayer},
                                             {"fivePlayer", Count::fivePlayer},
                                             {"sixPlayer", Count::sixPlayer}});
    using Category = ColorManager::RandomSpriteCategory;
    // The categories match the sprite lists of ColorManager registered below: birdSprites,
    // landAnimalSprites and helicopterSprites.
    registry.Enum<Category>(
        "RandomSpriteCategory",
        {{"birds", Category::birds}, {"landAnimals", Category::landAnimals}, {"helicopters", Category::helicopters}});
    using Condition = WinConditionManager::WinCondition;
    // Type of the judge's myWinCondition field; the names are bound to the enum constants and not
    // to their numbers, so reordering the enum does not change what a name selects.
    registry.Enum<Condition>("WinCondition", {{"ScoreReached", Condition::ScoreReached},
                                              {"TimeOverHighestScore", Condition::TimeOverHighestScore},
                                              {"LastManStanding", Condition::LastManStanding},
                                              {"EveryoneDead", Condition::EveryoneDead},
                                              {"AllPointsLost", Condition::AllPointsLost},
                                              {"LastToReachScoreLoses", Condition::LastToReachScoreLoses}});
    using Show = WinConditionManager::ShowLivesOrScore;
    // Health is a choice here too, although the enum's name mentions only lives and score.
    registry.Enum<Show>("ShowLivesOrScore", {{"Lives", Show::Lives}, {"Score", Show::Score}, {"Health", Show::Health}});
    using TextType = GameInfoText::GameInfoTextType;
    registry.Enum<TextType>("GameInfoTextType", {{"GameName", TextType::GameName}, {"GameInfo", TextType::GameInfo}});

    // Two setters with different scales: SetPlayerCountEnum takes the enum, where three players is
    // 2, while SetPlayerCount takes a plain count, where three players is 3. Instance is static
    // and belongs to no single component, so it is not a field.
    registry.Component<PlayerCountManager>("PlayerCountManager")
        .Field("playerCount", &PlayerCountManager::playerCount)
        .Field("loadFromSavedSettings", &PlayerCountManager::loadFromSavedSettings)
        .Operation("SetPlayerCountEnum", &PlayerCountManager::SetPlayerCountEnum)
        .Operation("SetPlayerCount", &PlayerCountManager::SetPlayerCount)
        .Operation("SavePlayerCountToPrefs", &PlayerCountManager::SavePlayerCountToPrefs)
        .Operation("LoadPlayerCount", &PlayerCountManager::LoadPlayerCount)
        .ExecutionOrder(kAppManagerOrder);

    // Shares the earliest order with PlayerCountManager, so the order constant does not say which
    // of the two goes first. Components that read player colours at their start depend on this one
    // being settled.
    registry.Component<ColorManager>("ColorManager")
        .Field("playerColors", &ColorManager::playerColors)
        .Field("birdSprites", &ColorManager::birdSprites)
        .Field("landAnimalSprites", &ColorManager::landAnimalSprites)
        .Field("helicopterSprites", &ColorManager::helicopterSprites)
        .ExecutionOrder(kAppManagerOrder);

    // The score, life and health setters offered by name act on all players. Calls for one player,
    // such as IncreasePlayerScore or DecreasePlayerLives, take an ID and a value and are made from
    // C++ by the triggers and health components.
    registry.Component<ScoreManager>("ScoreManager")
        .Field("allowBotIfOnlyOnePlayer", &ScoreManager::allowBotIfOnlyOnePlayer)
        .Field("keepSpawnedIDBalanced", &ScoreManager::keepSpawnedIDBalanced)
        .Field("allowUnusedPlayerIDs", &ScoreManager::allowUnusedPlayerIDs)
        .Field("gameOverSound", &ScoreManager::gameOverSound)
        .Field("scoreSounds", &ScoreManager::scoreSounds)
        .Operation("SetAllPlayerScoresToValue", &ScoreManager::SetAllPlayerScoresToValue)
        .Operation("SetAllPlayerLivesToValue", &ScoreManager::SetAllPlayerLivesToValue)
        .Operation("SetAllPlayerHealthsToValue", &ScoreManager::SetAllPlayerHealthsToValue)
        .Operation("UpdateScoreOrLivesTexts", &ScoreManager::UpdateScoreOrLivesTexts)
        .Operation("PlayGameOverSound", &ScoreManager::PlayGameOverSound)
        .ExecutionOrder(kLedgerOrder);

    // The counter's turn comes after the ledger's and before the judge's, so it has its colour by
    // the time the judge writes the first values.
    registry.Component<ScoreText>("ScoreText")
        .Field("playerID", &ScoreText::playerID)
        .Operation("UpdateText", &ScoreText::UpdateText)
        .Operation("SetScore", &ScoreText::SetScore)
        .ExecutionOrder(kCounterOrder);

    // startGameMethods and onGameEndMethods are fields, so a scene can attach its own reactions to
    // the start and end of a match without new code. StartGame and the ending operations can in
    // turn be called by name.
    registry.Component<WinConditionManager>("WinConditionManager")
        .Field("myWinCondition", &WinConditionManager::myWinCondition)
        .Field("scoreToReach", &WinConditionManager::scoreToReach)
        .Field("gameOverTimer", &WinConditionManager::gameOverTimer)
        .Field("playerLives", &WinConditionManager::playerLives)
        .Field("multiplyLivesByPlayerCount", &WinConditionManager::multiplyLivesByPlayerCount)
        .Field("showLivesOrScore", &WinConditionManager::showLivesOrScore)
        .Field("startGameMethods", &WinConditionManager::startGameMethods)
        .Field("onGameEndMethods", &WinConditionManager::onGameEndMethods)
        .Operation("StartGame", &WinConditionManager::StartGame)
        .Operation("CheckWinCondition", &WinConditionManager::Check)
        .Operation("EndGameWithHighestScores", &WinConditionManager::EndGameWithHighestScores)
        .Operation("SetWinText", &WinConditionManager::SetWinText)
        .Operation("SetWinTextOnePlayer", &WinConditionManager::SetWinTextOnePlayer)
        .Operation("SetWinTextAllPointsLost", &WinConditionManager::SetWinTextAllPointsLost)
        .Operation("SetWinTextLastPlayerLost", &WinConditionManager::SetWinTextLastPlayerLost)
        .Operation("ShowGameOverPanel", &WinConditionManager::ShowGameOverPanel)
        .ExecutionOrder(kJudgeOrder);

    // From here on the components set no execution order, except the sandbox at the end; they must
    // not count on a fixed place among each other at the start.
    registry.Component<TimeLeftText>("TimeLeftText")
        .Operation("SetScoreText", &TimeLeftText::SetScoreText)
        .Operation("UpdateText", &TimeLeftText::UpdateText);

    registry.Component<WinText>("WinText").Field("winTexts", &WinText::winTexts);

    // countdownTemplate is the only setting; the length and closing text of a countdown are fields
    // of MatchCountdown.
    registry.Component<PlayButton>("PlayButton")
        .Field("countdownTemplate", &PlayButton::countdownTemplate)
        .Operation("StartGameViaConditionManager", &PlayButton::StartGameViaConditionManager);

    // Has settings but no operations, so it cannot be started by name through the registry.
    registry.Component<MatchCountdown>("MatchCountdown")
        .Field("seconds", &MatchCountdown::seconds)
        .Field("goText", &MatchCountdown::goText)
        .Field("goSeconds", &MatchCountdown::goSeconds);
    // The flag is a field, so a scene can preset it; with readyWasSet true from the start,
    // SetReady returns at once, and neither the time scale nor the button changes.
    registry.Component<ReadyButton>("ReadyButton")
        .Field("readyWasSet", &ReadyButton::readyWasSet)
        .Operation("SetReady", &ReadyButton::SetReady);

    // StartGame is also an operation name of WinConditionManager. A call by name must therefore
    // address the right component, not just the right word.
    registry.Component<PlayerButtonManager>("PlayerButtonManager")
        .Field("playerButtons", &PlayerButtonManager::playerButtons)
        .Operation("StartGame", &PlayerButtonManager::StartGame)
        .Operation("StopGame", &PlayerButtonManager::StopGame);

    // Another component that controls time beside ReadyButton, which sets the scale to 1 directly.
    // Check both when changing how a scene leaves standstill.
    registry.Component<TimeManager>("TimeManager")
        .Field("timeNeededToAdapt", &TimeManager::timeNeededToAdapt)
        .Field("startTimeScale", &TimeManager::startTimeScale)
        .Operation("GoToNormalTimeScale", &TimeManager::GoToNormalTimeScale)
        .Operation("StopTime", &TimeManager::StopTime);

    // Only the kind of text is chosen here; the enum's names GameName and GameInfo correspond to
    // gameNameText and gameInfoText of InfoTextData below.
    registry.Component<GameInfoText>("GameInfoText").Field("myTextType", &GameInfoText::myTextType);

    registry.Component<InfoTextData>("InfoTextData")
        .Field("gameNameText", &InfoTextData::gameNameText)
        .Field("gameInfoText", &InfoTextData::gameInfoText)
        .Field("optionalSprite", &InfoTextData::optionalSprite);

    // Nothing to set or call: registering the name is enough to let a scene put the tag on an
    // object.
    registry.Component<GameplayPanelTag>("GameplayPanelTag");

    // The opening and closing at the start are driven by fields, later changes by operations. Each
    // waiting time has its own field: waitingTimeOnStart and waitingTimeToClose.
    registry.Component<AnimationManager>("AnimationManager")
        .Field("isOpenOnStart", &AnimationManager::isOpenOnStart)
        .Field("waitingTimeOnStart", &AnimationManager::waitingTimeOnStart)
        .Field("closeAfterStart", &AnimationManager::closeAfterStart)
        .Field("waitingTimeToClose", &AnimationManager::waitingTimeToClose)
        .Operation("OpenPanel", &AnimationManager::OpenPanel)
        .Operation("ClosePanel", &AnimationManager::ClosePanel)
        .Operation("OpenPanelAfterTime", &AnimationManager::OpenPanelAfterTime)
        .Operation("ClosePanelAfterTime", &AnimationManager::ClosePanelAfterTime)
        .Operation("WaitAndOpen", &AnimationManager::WaitAndOpen)
        .Operation("SetAnimation", &AnimationManager::SetAnimation)
        .Operation("SetWaitingTimeBeforeAnimation", &AnimationManager::SetWaitingTimeBeforeAnimation)
        .Operation("WaitAndSetAnimation", &AnimationManager::WaitAndSetAnimation);

    // The operations mirror match events such as a point, a lost life or a restart, so they can be
    // triggered by hand. It is the last entry but runs before the ledger: the execution order
    // decides, not the position in this function.
    registry.Component<MatchSandbox>("MatchSandbox")
        .Field("demoAfterSeconds", &MatchSandbox::demoAfterSeconds)
        .Field("playDemo", &MatchSandbox::playDemo)
        .Field("helpText", &MatchSandbox::helpText)
        .Operation("AddPoint", &MatchSandbox::AddPoint)
        .Operation("RemovePoint", &MatchSandbox::RemovePoint)
        .Operation("TakeLife", &MatchSandbox::TakeLife)
        .Operation("TwoWinners", &MatchSandbox::TwoWinners)
        .Operation("NextWinCondition", &MatchSandbox::NextWinCondition)
        .Operation("SelectWinCondition", &MatchSandbox::SelectWinCondition)
        .Operation("Restart", &MatchSandbox::Restart)
        .ExecutionOrder(kSandboxOrder);
}

} // namespace game
