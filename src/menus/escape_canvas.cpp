#include "menus/escape_canvas.h"

#include "core/game_pause.h"
#include "engine/scene/world.h"

namespace game {

void EscapeCanvas::OnCreate() {
    pausing_ = true;
    GetWorld().GetSystem<GamePause>().Begin();
}

void EscapeCanvas::OnDestroy() {
    // The stored template is never created, so only a live panel ends the pause.
    if (pausing_) {
        GetWorld().GetSystem<GamePause>().End();
    }
}

void EscapeCanvas::Close() {
    GetWorld().Destroy(GetObject());
}

} // namespace game
