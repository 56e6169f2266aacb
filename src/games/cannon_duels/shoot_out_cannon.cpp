/*
 * Keeps a shoot-out cannon's list of opponents, aims at them in turn and takes hits from their
 * balls. OnStart completes the list and sets the first aim; later calls step through it and drop
 * opponents that are gone or inactive. A cannon without lives deactivates itself, which is how the
 * others come to drop it.
 */
#include "games/cannon_duels/shoot_out_cannon.h"

#include "behaviours/scene_data_fault.h"
#include "core/match_access.h"
#include "core/player_id.h"
#include "core/score_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

bool IsActive(const engine::Ref<ShootOut_Cannon>& cannon) {
    const ShootOut_Cannon* found = cannon.Get();
    return found != nullptr && found->GetObject().ActiveInHierarchy();
}

} // namespace

void ShootOut_Cannon::OnStart() {
    // Opponents already listed keep their order and the rest follow. The search below steps on
    // before it looks, so with currentIndex 0 and three opponents the first one tried is index 1.
    for (ShootOut_Cannon* cannon : GetWorld().FindAll<ShootOut_Cannon>()) {
        const bool listed =
            std::any_of(otherCannons.begin(), otherCannons.end(),
                        [cannon](const engine::Ref<ShootOut_Cannon>& ref) { return ref.Get() == cannon; });
        if (cannon != this && !listed) {
            otherCannons.emplace_back(cannon);
        }
    }
    LookTowardsNextCannon();
}

bool ShootOut_Cannon::LookTowardsNextCannon() {
    // Each round either finds an active opponent or removes one, so the loop ends. With three
    // entries and currentIndex 0, an inactive entry 1 is erased and the index returns to 0; the
    // next round tries 1 again, now the former entry 2.
    while (!otherCannons.empty()) {
        const int next = currentIndex + 1;
        currentIndex = next < 0 || next >= static_cast<int>(otherCannons.size()) ? 0 : next;
        if (IsActive(otherCannons[static_cast<size_t>(currentIndex)])) {
            break;
        }
        // The opponent behind the one that left moves up to its place: step back so that it is the next one
        // looked at rather than skipped.
        otherCannons.erase(otherCannons.begin() + currentIndex);
        --currentIndex;
    }
    if (otherCannons.empty()) {
        currentIndex = 0;
        return false;
    }
    engine::Object& target = otherCannons[static_cast<size_t>(currentIndex)]->GetObject();
    currentTarget = engine::Ref<engine::Object>(&target);
    const engine::Vec3 offset = target.GetTransform().Position() - GetTransform().Position();
    // The factor turns radians into degrees. The barrel is taken to point along +x at angle 0, so
    // an opponent straight above, at offset (0, 2), gives 90.
    GetTransform().SetEulerAngles(engine::Vec3(0, 0, std::atan2(offset.y, offset.x) * 57.29578f));
    return true;
}

void ShootOut_Cannon::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Object& ball = other.GetObject();
    if (ball.tag != "Ball" || ball.IsDestroyed()) {
        return;
    }
    // A ball without an owner is nobody's own ball, so it hits.
    const auto* ballID = ball.GetComponent<PlayerID>();
    if (ballID != nullptr && ballID->myID == OwnID()) {
        return;
    }
    TakeHit(ball);
}

void ShootOut_Cannon::TakeHit(engine::Object& ball) {
    // Done before the score manager is looked up, so the ball is used up even in a scene that
    // keeps no lives.
    GetWorld().Destroy(ball);
    ScoreManager* ledger = Ledger();
    if (ledger == nullptr) {
        return;
    }
    const int id = OwnID();
    ledger->DecreasePlayerLives(id, 1);
    if (ledger->GetPlayerLives(id) <= 0) {
        GetObject().SetActive(false);
        AskJudge(GetWorld());
    }
}

int ShootOut_Cannon::OwnID() const {
    const auto* id = GetComponent<PlayerID>();
    if (id == nullptr) {
        ThrowMissingPart("PlayerID");
    }
    return id->myID;
}

} // namespace game
