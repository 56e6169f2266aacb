/*
 * Turns hits into health loss and keeps the ledger in step: OnStart finds the owner and starts a
 * delayed first write of the health, and TakeDamage writes the later values. Without an owner or a
 * ledger, hits still lower the health but nothing is recorded.
 */
#include "core/player_health.h"

#include "core/match_access.h"
#include "core/player_colors.h"
#include "core/score_manager.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace game {

namespace {

constexpr double kStartHealthDelaySeconds = 0.5;

} // namespace

void PlayerHealth::OnStart() {
    PlayerID* owner = FindPlayerIDInParents(GetObject());
    if (owner == nullptr) {
        engine::Log::Error(GetObject().name + ": PlayerHealth found no PlayerID on itself or a parent");
        return;
    }
    pID = owner->RefTo(owner);
    StartRoutine(WaitAndShowStartHealth());
}

engine::Routine PlayerHealth::WaitAndShowStartHealth() {
    // Real time passes even at time scale 0. The health is read after the wait, so hits taken
    // meanwhile are included.
    co_await engine::WaitForSecondsRealtime(kStartHealthDelaySeconds);
    const PlayerID* owner = pID.Get();
    ScoreManager* ledger = Ledger();
    if (owner != nullptr && ledger != nullptr) {
        ledger->SetPlayerHealthToValue(owner->myID, health);
    }
}

int PlayerHealth::TakeDamage(int value) {
    health -= value;
    const PlayerID* owner = pID.Get();
    ScoreManager* ledger = Ledger();
    if (health <= 0) {
        // Clamped before the ledger write: health 1 hit for 3 gives -2, stored and returned as 0.
        health = 0;
        GetObject().SetActive(false);
        if (owner != nullptr && ledger != nullptr) {
            ledger->DecreasePlayerLives(owner->myID, 1);
        }
    }
    if (owner != nullptr && ledger != nullptr) {
        ledger->SetPlayerHealthToValue(owner->myID, health);
    }
    onDamageTaken.Invoke();
    // Asked last, so the judge sees the lives and health just written.
    AskJudge(GetWorld());
    return health;
}

float PlayerHealth::GetHealthPercentage() const {
    if (maxHealth <= 0) {
        return 0.0f;
    }
    return static_cast<float>(health) / static_cast<float>(maxHealth);
}

} // namespace game
