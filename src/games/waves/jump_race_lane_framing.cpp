/*
 * Computes how far the lanes in use stretch sideways and writes that as the x centre and width of
 * the ArenaFraming on the same object. It runs once on start and does nothing without a framing or
 * lane centres.
 */
#include "games/waves/jump_race_lane_framing.h"

#include "camera/arena_framing.h"
#include "core/player_count_manager.h"

#include <algorithm>

namespace game {

namespace {

// One person plays against the computer in the second lane.
constexpr int kFewestLanes = 2;

} // namespace

std::pair<float, float> JumpRace_LaneFraming::SpanOf(const std::vector<float>& centres, float width, int lanesInUse) {
    const int count = std::min(lanesInUse, static_cast<int>(centres.size()));
    if (count <= 0) {
        return {0.0f, 0.0f};
    }
    // The centres need not be sorted: -4 and 4 with width 8 give -8 to 8.
    const auto [lowest, highest] = std::minmax_element(centres.begin(), centres.begin() + count);
    return {*lowest - width / 2, *highest + width / 2};
}

void JumpRace_LaneFraming::OnStart() {
    auto* framing = GetComponent<ArenaFraming>();
    if (framing == nullptr || laneCentres.empty()) {
        return;
    }
    // With four players but three centres, SpanOf stops at three.
    const int lanes = std::max(PlayerCountManager::CurrentNumberOfPlayers(), kFewestLanes);
    const auto [left, right] = SpanOf(laneCentres, laneWidth, lanes);
    framing->arenaCenter.x = (left + right) / 2;
    framing->arenaSize.x = right - left;
}

} // namespace game
