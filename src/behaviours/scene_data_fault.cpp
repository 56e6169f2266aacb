/*
 * Turns a part's name into a runtime_error, such as "MeshRenderer is missing".
 */
#include "behaviours/scene_data_fault.h"

#include <stdexcept>
#include <string>

namespace game {

void ThrowMissingPart(std::string_view what) {
    throw std::runtime_error(std::string(what) + " is missing");
}

} // namespace game
