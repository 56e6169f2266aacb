#pragma once

#include "engine/core/math.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"
#include "engine/scene/routine.h"

#include <vector>

namespace game {

// A building of Dot wars: it belongs to a player or to nobody (-1), holds dots shown as "amount / capacity" in the
// owner's colour, produces about one dot a second up to its capacity, sends a third of its dots to a neighbour on
// request and changes hands when enemy dots bring it to zero. A player left without buildings 2.5 s after a loss
// loses a life.
class DotWars_Building : public engine::Component {
public:
    /// Seconds after a loss at which the former owner must hold a building again to keep his life.
    static constexpr float kLifeCheckDelay = 2.5f;

    engine::Prefab dotTemplate;
    int buildingPlayerID = -1;
    std::vector<engine::Ref<engine::SpriteRenderer>> spritesToChangeColors;
    int maxCapacity = 30;
    int currentDotAmount = 5;
    float productionRate = 1;
    engine::Ref<engine::TextMesh> capacityText;
    float sendRate = 5;

    void OnStart() override;
    void OnUpdate() override;

    /// Sends a third of the dots (at least one) to target, one after another from dotSpawnPos at sendRate.
    void SendAThirdToTarget(DotWars_Building* target, engine::Vec3 dotSpawnPos);
    /// Passes the building to playerID with no dots; the former owner's life is checked 2.5 s later.
    void PlayerTakeControl(int playerID);
    /// Adds value dots and refreshes the label.
    void IncreaseDotAmount(int value);
    /// Takes value dots away, refreshes the label and returns the new amount.
    int DecreaseDotAmount(int value);
    /// Paints the sprites and the label in the owner's colour (white for nobody).
    void UpdateColors();
    /// Writes "amount / capacity" on the label.
    void UpdateCapacityText();

    /// Progress towards the next dot, 0..1.
    float ProductionProgress() const { return productionT; }

private:
    void TakeOwnershipForPlayerCount();
    void CollectColorSprites();
    engine::Routine SendDots(int amount, engine::Ref<engine::Object> target, engine::Vec3 dotSpawnPos);
    engine::Routine CheckLivesAfterLoss(int formerOwner);

    float productionT = 0;
};

} // namespace game
