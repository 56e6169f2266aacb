#include "menus/level_manager.h"

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "menus/scene_loading.h"

namespace game {

namespace {

constexpr const char* kMainMenuScene = "MainMenu";

} // namespace

void LevelManager::OnStart() {
    if (LevelManager* existing = Instance.Get(); existing != nullptr && existing != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Instance = RefTo(this);
    GetWorld().DontDestroyOnLoad(GetObject());
}

void LevelManager::OnUpdate() {
    // A copy that is about to remove itself must not open a second canvas in its last frame.
    if (Instance.Get() != this) {
        return;
    }
    // Held, not pressed: the check runs on every frame the key stays down, and the live clone keeps it to one.
    if (!GetWorld().GetSystem<engine::InputSystem>().GetKey(engine::Key::Escape)) {
        return;
    }
    if (escapeCanvas.Get() != nullptr) {
        return;
    }
    if (GetWorld().ActiveSceneName() == kMainMenuScene) {
        return;
    }
    const engine::Object* source = escapeCanvasTemplate.Get();
    if (source == nullptr) {
        engine::Log::Info("LevelManager: no escape canvas template");
        return;
    }
    escapeCanvas =
        GetWorld().Clone(*source, engine::Vec3{0.0f, 0.0f, 0.0f}, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}).GetRef();
}

void LevelManager::LoadLevel(int levelIndex) {
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= availableGameLevels.size()) {
        engine::Log::Info("LevelManager: no game level at index " + std::to_string(levelIndex));
        return;
    }
    RequestSceneLoad(GetWorld(), availableGameLevels[static_cast<size_t>(levelIndex)]);
}

} // namespace game
