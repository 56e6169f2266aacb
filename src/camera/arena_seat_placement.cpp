/*
 * Puts a player's object where the line from the arena's centre to that player's seat crosses the
 * arena's inset border. Place takes the arena from the ArenaFraming on the main camera, finds the
 * seat in the seat table, projects its anchor into the world and lets BorderPointTowards pick the
 * spot. It runs on start and again when the camera's output size differs from the one last placed
 * for.
 */
#include "camera/arena_seat_placement.h"

#include "camera/arena_framing.h"
#include "core/player_count_manager.h"
#include "core/player_id.h"
#include "core/score_manager.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "input/seat_layout.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The player count whose seat table places this player: the computer opponent of a one-person match sits where a
// second player would, as his counter does.
int SeatTableFor(int playerID) {
    const int players = PlayerCountManager::CurrentNumberOfPlayers();
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    // Without a ScoreManager there is no bot seat, and the real player count is used.
    const bool botSeat = players == 1 && playerID == 1 && ledger != nullptr && ledger->allowBotIfOnlyOnePlayer;
    return botSeat ? 2 : players;
}

} // namespace

void ArenaSeatPlacement::OnStart() {
    Place();
}

void ArenaSeatPlacement::OnLateUpdate() {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    // A failed Place leaves placedFor_ unchanged, so while the sizes differ it is tried again
    // every frame.
    if (camera != nullptr && camera->OutputSize() != placedFor_) {
        Place();
    }
}

engine::Vec2 ArenaSeatPlacement::BorderPointTowards(engine::Vec2 centre, engine::Vec2 size, float inset,
                                                    engine::Vec2 towards) {
    // For a 20 x 12 arena at the origin with inset 1, half is (9, 5). Towards (18, 5) the reaches
    // are 0.5 and 1, so the smaller gives (9, 2.5). An inset that uses up a whole side yields the
    // centre.
    const engine::Vec2 half = glm::max(size * 0.5f - engine::Vec2(inset), engine::Vec2(0.0f));
    const engine::Vec2 direction = towards - centre;
    if (glm::length(direction) < 1e-5f || half.x <= 0.0f || half.y <= 0.0f) {
        return centre;
    }
    // The ray from the centre leaves the rectangle where it first reaches a side.
    const float reachX = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e9f;
    // The huge value means a ray parallel to a side never reaches it, so the other axis decides.
    const float reachY = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e9f;
    return centre + direction * std::min(reachX, reachY);
}

bool ArenaSeatPlacement::Place() {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    const ArenaFraming* framing = camera != nullptr ? camera->GetComponent<ArenaFraming>() : nullptr;
    if (framing == nullptr) {
        return false;
    }
    // A PlayerID on the same object takes precedence over the playerID field.
    const int id = GetComponent<PlayerID>() != nullptr ? GetComponent<PlayerID>()->myID : playerID;
    const glm::ivec2 screen = camera->OutputSize();
    Seat seat;
    if (!SeatLayout::TryGetSeat(SeatTableFor(id), id, seat, screen.y > screen.x)) {
        return false;
    }
    placedFor_ = screen;
    const engine::Vec3 arenaCentre = framing->arenaCenter;
    // The anchor is projected at the arena centre's depth, so the seat point lies level with the
    // arena as the camera sees it.
    const float depth = camera->View().Depth(arenaCentre);
    const engine::Vec3 seatPoint = camera->ViewportToWorldPoint(engine::Vec3(seat.anchor.x, seat.anchor.y, depth));
    const engine::Vec2 centre(arenaCentre.x, arenaCentre.y);
    const engine::Vec2 place =
        BorderPointTowards(centre, framing->arenaSize, inset, engine::Vec2(seatPoint.x, seatPoint.y));
    engine::Transform& transform = GetTransform();
    transform.SetPosition(engine::Vec3(place.x, place.y, transform.Position().z));
    if (faceCentre) {
        const engine::Vec2 toCentre = centre - place;
        // Points the object's local x axis at the centre: from (9, 0) with the centre at the
        // origin the angle is 180 degrees.
        transform.SetEulerAngles(engine::Vec3(0, 0, glm::degrees(std::atan2(toCentre.y, toCentre.x))));
    }
    return true;
}

} // namespace game
