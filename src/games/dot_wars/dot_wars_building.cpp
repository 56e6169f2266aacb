/*
 * Runs a building's stock of dots, its ownership and their display. OnUpdate produces dots,
 * SendAThirdToTarget takes a wave out of the stock for SendDots to release over time, and arriving
 * dots come in through IncreaseDotAmount and DecreaseDotAmount, with PlayerTakeControl changing
 * the owner. These paths refresh the label themselves, so code that writes currentDotAmount
 * directly has to call UpdateCapacityText.
 */
#include "games/dot_wars/dot_wars_building.h"

#include "behaviours/find_child_with_tag_helper.h"
#include "core/color_manager.h"
#include "core/player_count_manager.h"
#include "core/player_id.h"
#include "core/score_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "games/dot_wars/dot_wars_dot.h"

#include <algorithm>
#include <string>

namespace game {

void DotWars_Building::OnStart() {
    UpdateCapacityText();
    // Ownership is settled and the sprites are collected before UpdateColors, which reads both.
    TakeOwnershipForPlayerCount();
    CollectColorSprites();
    UpdateColors();
}

void DotWars_Building::TakeOwnershipForPlayerCount() {
    const int players = PlayerCountManager::CurrentNumberOfPlayers();
    // With one person the computer plays slot 1, so its buildings stay with it.
    const bool computerSlot = players == 1 && buildingPlayerID == 1;
    // With three players, slots 0 to 2 keep their buildings and one of slot 3 becomes neutral; -1
    // never passes this test.
    if (buildingPlayerID >= players && !computerSlot) {
        buildingPlayerID = -1;
    }
}

void DotWars_Building::CollectColorSprites() {
    spritesToChangeColors.clear();
    for (engine::Object* child : FindChildWithTagHelper::FindChildrenWithTag(GetTransform(), "ColorSprite")) {
        if (auto* sprite = child->GetComponent<engine::SpriteRenderer>()) {
            spritesToChangeColors.emplace_back(sprite);
        }
    }
}

void DotWars_Building::OnUpdate() {
    // The amount can lie above the capacity, since arriving dots are added without a limit.
    if (currentDotAmount >= maxCapacity) {
        return; // paused at capacity; the progress made so far is kept
    }
    productionT += GetTime().deltaTime * productionRate;
    // One frame yields one dot at most: a progress of 2.5 still adds a single dot.
    if (productionT >= 1.0f) {
        ++currentDotAmount;
        UpdateCapacityText();
        productionT = 0; // the excess over one dot is dropped
    }
}

void DotWars_Building::SendAThirdToTarget(DotWars_Building* target, engine::Vec3 dotSpawnPos) {
    if (currentDotAmount <= 0) {
        return;
    }
    // Integer division rounds down: 11 dots send 3, while 1 or 2 dots send 1 instead of none.
    const int amount = std::max(currentDotAmount / 3, 1);
    // The whole wave leaves the stock at once, so dots still waiting in SendDots are not counted
    // here and still set off after a capture resets the amount.
    currentDotAmount -= amount;
    UpdateCapacityText();
    engine::Ref<engine::Object> targetObject(target != nullptr ? &target->GetObject() : nullptr);
    StartRoutine(SendDots(amount, targetObject, dotSpawnPos));
}

engine::Routine DotWars_Building::SendDots(int amount, engine::Ref<engine::Object> target, engine::Vec3 dotSpawnPos) {
    for (int i = 0; i < amount; ++i) {
        if (engine::Object* source = dotTemplate.Get()) {
            engine::Object& dot = GetWorld().Clone(*source, dotSpawnPos, engine::Quat(1, 0, 0, 0));
            // Read at every dot: after a capture the rest of the wave flies for the new owner.
            if (auto* id = dot.GetComponent<PlayerID>()) {
                id->SetID(buildingPlayerID);
            }
            if (auto* flight = dot.GetComponent<DotWars_Dot>()) {
                flight->target = target;
            }
        }
        // The default rate of 5 spaces the dots 0.2 seconds apart; the lower bound keeps a zero or
        // negative rate from giving an infinite or negative wait.
        co_await engine::WaitForSeconds(1.0 / std::max(sendRate, 1e-3f));
    }
}

void DotWars_Building::PlayerTakeControl(int playerID) {
    const int formerOwner = buildingPlayerID;
    buildingPlayerID = playerID;
    currentDotAmount = 0;
    UpdateCapacityText();
    UpdateColors();
    // A neutral building has no former owner who could lose a life.
    if (formerOwner >= 0) {
        StartRoutine(CheckLivesAfterLoss(formerOwner));
    }
}

engine::Routine DotWars_Building::CheckLivesAfterLoss(int formerOwner) {
    co_await engine::WaitForSeconds(kLifeCheckDelay);
    // Searched after the wait, so that buildings won or lost in the meantime count as they stand
    // now.
    const std::vector<DotWars_Building*> buildings = GetWorld().FindAll<DotWars_Building>();
    const bool holdsOne = std::any_of(buildings.begin(), buildings.end(), [formerOwner](const DotWars_Building* b) {
        return b->buildingPlayerID == formerOwner;
    });
    if (!holdsOne) {
        if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
            ledger->DecreasePlayerLives(formerOwner, 1);
        }
    }
}

void DotWars_Building::IncreaseDotAmount(int value) {
    currentDotAmount += value;
    UpdateCapacityText();
}

int DotWars_Building::DecreaseDotAmount(int value) {
    currentDotAmount -= value;
    UpdateCapacityText();
    return currentDotAmount;
}

void DotWars_Building::UpdateColors() {
    const engine::Color color = ColorManager::PlayerColor(buildingPlayerID);
    for (const auto& ref : spritesToChangeColors) {
        if (engine::SpriteRenderer* sprite = ref.Get()) {
            // Each sprite keeps its own alpha; only the label takes the colour whole.
            sprite->color = engine::Color{color.r, color.g, color.b, sprite->color.a};
        }
    }
    if (engine::TextMesh* label = capacityText.Get()) {
        label->color = color;
    }
}

void DotWars_Building::UpdateCapacityText() {
    if (engine::TextMesh* label = capacityText.Get()) {
        label->text = std::to_string(currentDotAmount) + " / " + std::to_string(maxCapacity);
    }
}

} // namespace game
