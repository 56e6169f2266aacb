/*
 * Pushes one set of colours and one font onto the marked menu elements, searching the world afresh
 * on each pass, so nothing has to register itself.
 */
#include "menus/menu_customizer.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "menus/menu_customize_object.h"
#include "menus/menu_text.h"

namespace game {

void MenuCustomizer::OnUpdate() {
    UpdateButtons();
}

void MenuCustomizer::UpdateButtons() {
    // Cleared first, or the lists would grow by every found element on each frame.
    customizeObjects.clear();
    for (MenuCustomizeObject* element : GetWorld().FindAll<MenuCustomizeObject>()) {
        customizeObjects.push_back(RefTo(element));
        element->UpdateColors(primaryColor, secondaryColor, tertiaryColor);
    }
    menuTexts.clear();
    for (MenuText* marker : GetWorld().FindAll<MenuText>()) {
        menuTexts.push_back(RefTo(marker));
        if (engine::Text* text = marker->GetObject().GetComponent<engine::Text>()) {
            text->font = textFont;
        }
    }
}

void MenuCustomizer::DeactivateThis() {
    SetEnabled(false);
}

} // namespace game
