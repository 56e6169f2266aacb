/*
 * Fills markers with circles and refills those whose circle is gone. PrepareOnStart collects the
 * markers, StartGame in the base then fills the free ones through FillUpAllPositions, and each
 * loop step tries one more through SpawnOne. The shared state is mySpawnedObject on the marker:
 * SpawnCircleOnPosition writes it, and both searches read it to skip taken markers.
 */
#include "games/waves/spinning_circle_spawner.h"

#include "behaviours/shuffle_array.h"
#include "core/player_count_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/spawn_position.h"

namespace game {

namespace {

// Each extra player shortens the interval by a seventeenth of a second.
constexpr float kPlayerIndexDivisor = 17.0f;

} // namespace

void SpinningCircleSpawner::PrepareOnStart() {
    // A count of 5 turns the default 0.5 into about 0.206 seconds.
    waitingTime -= static_cast<float>(PlayerCountManager::CurrentPlayerCount0To5()) / kPlayerIndexDivisor;
    spawnPositions.clear();
    for (SpawnPosition* marker : GetWorld().FindAll<SpawnPosition>()) {
        spawnPositions.emplace_back(marker);
    }
}

void SpinningCircleSpawner::SpawnCircleOnPosition(SpawnPosition* sPos) {
    if (sPos == nullptr) {
        ThrowMissingPart("the spawn position");
    }
    engine::Transform& marker = sPos->GetTransform();
    engine::Object& circle = CloneAt(circleTemplate, marker.Position());
    circle.GetTransform().SetParent(&marker, true);
    sPos->mySpawnedObject = engine::Ref<engine::Object>(&circle);
}

void SpinningCircleSpawner::FillUpAllPositions() {
    for (const engine::Ref<SpawnPosition>& marker : spawnPositions) {
        // The list is built on start, so a marker destroyed since then reads as null and is
        // skipped.
        SpawnPosition* position = marker.Get();
        if (position != nullptr && !position->HasSpawnedObject()) {
            SpawnCircleOnPosition(position);
        }
    }
}

SpawnPosition* SpinningCircleSpawner::FindFreeSpawnPoint() {
    ShuffleArray::ShuffleList(spawnPositions);
    for (const engine::Ref<SpawnPosition>& marker : spawnPositions) {
        SpawnPosition* position = marker.Get();
        if (position != nullptr && !position->HasSpawnedObject()) {
            return position;
        }
    }
    return nullptr;
}

void SpinningCircleSpawner::SpawnOne() {
    // With no free marker this step spawns nothing, and the loop simply waits for the next one.
    if (SpawnPosition* free = FindFreeSpawnPoint()) {
        SpawnCircleOnPosition(free);
    }
}

} // namespace game
