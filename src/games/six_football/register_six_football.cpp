#include "games/six_football/register_six_football.h"

#include "engine/scene/registry.h"
#include "games/six_football/six_football_bot.h"
#include "games/six_football/six_football_goal.h"
#include "games/six_football/six_football_kick_off.h"

namespace game {

namespace {

// After the footballers of players who do not take part have switched themselves off, so that the kick-off
// remembers only those who play.
constexpr int kKickOffOrder = 100;

} // namespace

void RegisterSixFootball(engine::Registry& registry) {
    registry.Component<SixFootball_Bot>("SixFootball_Bot")
        .Field("ballTransform", &SixFootball_Bot::ballTransform)
        .Field("speed", &SixFootball_Bot::speed);
    registry.Component<SixFootball_Goal>("SixFootball_Goal")
        .Field("scoringSide", &SixFootball_Goal::scoringSide)
        .Field("kickOff", &SixFootball_Goal::kickOff);
    registry.Component<SixFootball_KickOff>("SixFootball_KickOff")
        .Field("ball", &SixFootball_KickOff::ball)
        .Field("players", &SixFootball_KickOff::players)
        .Field("goalSign", &SixFootball_KickOff::goalSign)
        .Field("goalPause", &SixFootball_KickOff::goalPause)
        .Field("kickOffSpeed", &SixFootball_KickOff::kickOffSpeed)
        .Operation("AfterGoal", &SixFootball_KickOff::AfterGoal)
        .Operation("KickOffNow", &SixFootball_KickOff::KickOffNow)
        .ExecutionOrder(kKickOffOrder);
}

} // namespace game
