/*
 * Draws a whole number from 0 to 99 and deactivates the object when it exceeds chanceToStay.
 */
#include "behaviours/random_disable_on_start.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"

namespace game {

void RandomDisableOnStart::OnStart() {
    const int r = engine::Random::Range(0, 100);
    if (chanceToStay < static_cast<float>(r)) {
        GetObject().SetActive(false);
    }
}

} // namespace game
