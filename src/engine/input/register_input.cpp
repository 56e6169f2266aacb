/*
 * Hands the registry the touch phases, each paired with its name as text.
 */
#include "engine/input/register_input.h"

#include "engine/input/input_system.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterInput(Registry& registry) {
    // The pairs are written by hand, so a phase added to the enum needs its own entry here.
    registry.Enum<TouchPhase>("TouchPhase", {{"Began", TouchPhase::Began},
                                             {"Moved", TouchPhase::Moved},
                                             {"Stationary", TouchPhase::Stationary},
                                             {"Ended", TouchPhase::Ended},
                                             {"Canceled", TouchPhase::Canceled}});
}

} // namespace engine
