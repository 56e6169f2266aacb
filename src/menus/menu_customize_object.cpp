#include "menus/menu_customize_object.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace game {

namespace {

// Colours the entries in order and stops at the first missing one, so what came before stays coloured.
template <typename T> bool Paint(const std::vector<engine::Ref<T>>& targets, const engine::Color& color) {
    for (const engine::Ref<T>& target : targets) {
        T* graphic = target.Get();
        if (graphic == nullptr) {
            return false;
        }
        graphic->color = color;
    }
    return true;
}

} // namespace

void MenuCustomizeObject::UpdateColors(engine::Color primColor, engine::Color secColor, engine::Color tertColor) {
    if (!Paint(primaryObjects, primColor) || !Paint(secondaryObjects, secColor) || !Paint(tertiaryObjects, tertColor) ||
        !Paint(secondaryTexts, secColor)) {
        engine::Log::Info(GetObject().name + "customize error");
    }
}

} // namespace game
