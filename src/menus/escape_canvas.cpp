#include "menus/escape_canvas.h"

#include "engine/scene/world.h"

namespace game {

void EscapeCanvas::Close() {
    GetWorld().Destroy(GetObject());
}

} // namespace game
