/*
 * The first SetReady sets the world's time scale to 1 and deactivates the object; later calls
 * return at once.
 */
#include "core/ready_button.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace game {

void ReadyButton::SetReady() {
    if (readyWasSet) {
        return;
    }
    GetWorld().GetTime().timeScale = 1;
    readyWasSet = true;
    GetObject().SetActive(false);
}

} // namespace game
