/*
 * Shuffles the line's child squares once on start, then walks the shuffled list and gives each
 * neighbouring pair one player ID and that ID's colour from the shared table. Later the trigger
 * handler destroys the whole object when it meets the tagged area.
 */
#include "games/waves/falling_squares_line.h"

#include "behaviours/scene_data_fault.h"
#include "behaviours/shuffle_array.h"
#include "core/color_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/waves/falling_squares_square.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr int kSquaresPerPlayer = 2;

} // namespace

std::vector<FallingSquares_Square*>& FallingSquares_Line::ShuffleList(std::vector<FallingSquares_Square*>& squares) {
    return ShuffleArray::ShuffleList(squares);
}

void FallingSquares_Line::OnStart() {
    std::vector<FallingSquares_Square*> squares = GetObject().GetComponentsInChildren<FallingSquares_Square>();
    ShuffleList(squares);
    const ColorManager* colors = ColorManager::Instance.Get();
    if (colors == nullptr) {
        ThrowMissingPart("the colour table");
    }
    for (size_t i = 0; i < squares.size(); ++i) {
        // Integer division makes the pairs: indices 0 and 1 give ID 0, indices 2 and 3 give ID 1,
        // so eight squares need four colours in the table.
        const size_t id = i / kSquaresPerPlayer;
        // A line with more squares than the table deals out is a scene-data fault: the squares past it keep their
        // default ID and look.
        if (id >= colors->playerColors.size()) {
            throw std::out_of_range("square " + std::to_string(i) + " of the line has no colour left in the table");
        }
        squares[i]->SetIDAndColor(static_cast<int>(id), colors->playerColors[id]);
    }
}

void FallingSquares_Line::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.GetObject().tag == "DeathTrigger") {
        GetWorld().Destroy(GetObject());
    }
}

} // namespace game
