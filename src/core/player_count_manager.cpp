/*
 * Holds the player count and hands it out zero-based or as a number from 1 to 6. The first manager
 * created becomes Instance and stays across scene loads; the static readers ask it and fall back
 * to the saved setting when there is none. Settings store 1 to 6 while the enum holds 0 to 5, so
 * loading subtracts one and saving adds it.
 */
#include "core/player_count_manager.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "platform/services.h"

namespace game {

namespace {

constexpr const char* kPlayerCountKey = "PlayerCount";
constexpr int kDefaultStoredCount = 2;

int StoredCount0To5() {
    const int stored = platform::Settings().GetInt(kPlayerCountKey, kDefaultStoredCount);
    // A stored 4 becomes 3; a value outside 1 to 6 becomes 0, which means one player.
    return stored >= 1 && stored <= 6 ? stored - 1 : 0;
}

} // namespace

void PlayerCountManager::OnCreate() {
    // A later duplicate removes itself and returns before it can replace Instance, so the count in
    // use carries over between scenes.
    if (PlayerCountManager* existing = Instance.Get(); existing != nullptr && existing != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Instance = RefTo(this);
    GetWorld().DontDestroyOnLoad(GetObject());
    if (loadFromSavedSettings) {
        LoadPlayerCount();
    }
}

int PlayerCountManager::GetPlayerCount0To5() const {
    const auto value = static_cast<int>(playerCount);
    // SetPlayerCountEnum stores its argument unchecked, so the range is enforced on reading.
    return value >= 0 && value <= 5 ? value : 0;
}

int PlayerCountManager::GetNumberOfPlayers() const {
    const auto value = static_cast<int>(playerCount);
    return value >= 0 && value <= 5 ? value + 1 : 1;
}

void PlayerCountManager::SetPlayerCountEnum(PlayerCountEnum count) {
    playerCount = count;
}

void PlayerCountManager::SetPlayerCount(int countFrom1To6) {
    if (countFrom1To6 >= 1 && countFrom1To6 <= 6) {
        playerCount = static_cast<PlayerCountEnum>(countFrom1To6 - 1);
    }
}

void PlayerCountManager::SavePlayerCountToPrefs() {
    platform::Settings().SetInt(kPlayerCountKey, GetNumberOfPlayers());
}

void PlayerCountManager::LoadPlayerCount() {
    const int stored = platform::Settings().GetInt(kPlayerCountKey, kDefaultStoredCount);
    // A stored value outside the range leaves playerCount as it was.
    if (stored >= 1 && stored <= 6) {
        playerCount = static_cast<PlayerCountEnum>(stored - 1);
    }
}

int PlayerCountManager::CurrentPlayerCount0To5() {
    if (const PlayerCountManager* manager = Instance.Get()) {
        return manager->GetPlayerCount0To5();
    }
    return StoredCount0To5();
}

int PlayerCountManager::CurrentNumberOfPlayers() {
    return CurrentPlayerCount0To5() + 1;
}

} // namespace game
