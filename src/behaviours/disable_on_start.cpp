/*
 * Deactivates the component's own object from its start callback.
 */
#include "behaviours/disable_on_start.h"

#include "engine/scene/object.h"

namespace game {

void DisableOnStart::OnStart() {
    GetObject().SetActive(false);
}

} // namespace game
