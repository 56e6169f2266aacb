/*
 * Elapsed time builds up while the match runs, and reaching the limit triggers a one-time change
 * to the guns and health in the world. Stopping pauses the count without resetting it, so a later
 * start resumes from there.
 */
#include "games/tanks/tanks_sudden_death.h"

#include "core/player_health.h"
#include "engine/graphics/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/tanks/tanks_tank_shooting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

void Tanks_SuddenDeath::OnStart() {
    ShowClock();
}

void Tanks_SuddenDeath::OnUpdate() {
    // Once begun, updates end here, so the change cannot be applied twice.
    if (!running_ || began_) {
        return;
    }
    elapsed_ += GetTime().deltaTime;
    if (elapsed_ >= suddenDeathAfter) {
        BeginSuddenDeath();
    }
    // Drawn after the check, so the text switches in the same frame.
    ShowClock();
}

void Tanks_SuddenDeath::StartGame() {
    running_ = true;
}

void Tanks_SuddenDeath::StopGame() {
    running_ = false;
}

float Tanks_SuddenDeath::TimeLeft() const {
    return began_ ? 0.0f : std::max(0.0f, suddenDeathAfter - elapsed_);
}

void Tanks_SuddenDeath::BeginSuddenDeath() {
    began_ = true;
    for (Tanks_TankShooting* gun : GetWorld().FindAll<Tanks_TankShooting>()) {
        gun->shotCooldown = std::min(gun->shotCooldown, suddenDeathShotCooldown);
        // Uses the cooldown just lowered: a gun at 3 with 2.4 left goes to 1.5 and 1.5.
        gun->currentShotCooldown = std::min(gun->currentShotCooldown, gun->shotCooldown);
    }
    for (PlayerHealth* health : GetWorld().FindAll<PlayerHealth>()) {
        if (health->health > 1) {
            health->TakeDamage(health->health - 1);
        }
    }
}

void Tanks_SuddenDeath::ShowClock() {
    engine::TextMesh* clock = clockText.Get();
    if (clock == nullptr) {
        return;
    }
    if (began_) {
        clock->text = suddenDeathText;
        return;
    }
    // Rounding up keeps 0:01 showing until time is out; 59.2 reads 1:00.
    const int seconds = static_cast<int>(std::ceil(TimeLeft()));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    clock->text = buffer;
}

} // namespace game
