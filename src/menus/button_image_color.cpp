/*
 * Recolours the image on its own object every frame from the current state of a button and a
 * canvas group, so no caller has to report a change.
 */
#include "menus/button_image_color.h"

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game {

void ButtonImageColor::OnStart() {
    myImage = RefTo(GetObject().GetComponent<engine::Image>());
}

void ButtonImageColor::OnUpdate() {
    engine::Image* image = myImage.Get();
    if (image == nullptr) {
        return;
    }
    const engine::Button* button = myButton.Get();
    const engine::CanvasGroup* group = myCanvasGroup.Get();
    // An unset reference counts as allowing presses.
    const bool buttonOn = button == nullptr || button->interactable;
    const bool groupOn = group == nullptr || group->interactable;
    image->color = buttonOn && groupOn ? normalColor : notInteractableColor;
}

} // namespace game
