/*
 * Keeps one vertical offset in the settings: the start restores it, and SavePosition writes it
 * when called. Both directions prefer the RectTransform and use the plain transform without one.
 */
#include "menus/save_content_position.h"

#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "platform/services.h"

namespace game {

namespace {

constexpr const char* kContentTopKey = "ContentTop";

} // namespace

void SaveContentPosition::OnStart() {
    LoadPosition();
}

void SaveContentPosition::LoadPosition() {
    // With nothing stored, the placement from the scene stays instead of jumping to 0.
    if (!platform::Settings().HasKey(kContentTopKey)) {
        return;
    }
    const float top = platform::Settings().GetFloat(kContentTopKey, 0.0f);
    if (engine::RectTransform* rect = GetObject().GetComponent<engine::RectTransform>()) {
        // Only y is stored, so x goes to 0.
        rect->anchoredPosition = engine::Vec2{0.0f, top};
        return;
    }
    GetTransform().SetPosition(engine::Vec3{0.0f, top, 0.0f});
}

void SaveContentPosition::SavePosition() {
    if (const engine::RectTransform* rect = GetObject().GetComponent<engine::RectTransform>()) {
        platform::Settings().SetFloat(kContentTopKey, rect->anchoredPosition.y);
        return;
    }
    platform::Settings().SetFloat(kContentTopKey, GetTransform().Position().y);
}

} // namespace game
