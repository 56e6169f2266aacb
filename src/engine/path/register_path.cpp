/*
 * Makes the path layer known to a registry: the end rule enumeration with its value names, then
 * the two components with their public fields.
 */
#include "engine/path/register_path.h"

#include "engine/path/path_3d.h"
#include "engine/path/path_follower.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterPath(Registry& registry) {
    registry.Enum<EndOfPathInstruction>("EndOfPathInstruction", {{"Loop", EndOfPathInstruction::Loop},
                                                                 {"Reverse", EndOfPathInstruction::Reverse},
                                                                 {"Stop", EndOfPathInstruction::Stop}});
    // The built path_ is not registered; OnStart derives it from these two fields.
    registry.Component<Path3D>("Path3D").Field("anchors", &Path3D::anchors).Field("closed", &Path3D::closed);
    // The travelled distance stays unregistered, as it is running state.
    registry.Component<PathFollower>("PathFollower")
        .Field("path", &PathFollower::path)
        .Field("speed", &PathFollower::speed)
        .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction)
        .Field("alignToPath", &PathFollower::alignToPath);
}

} // namespace engine
