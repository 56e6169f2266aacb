/*
 * Both RenameNow overloads overwrite the object's name at once; an empty newName is written
 * without a check.
 */
#include "behaviours/rename_object.h"

#include "engine/scene/object.h"

namespace game {

void RenameObject::OnStart() {
    if (renameOnStart) {
        RenameNow();
    }
}

void RenameObject::RenameNow(const std::string& n) {
    GetObject().name = n;
}

void RenameObject::RenameNow() {
    GetObject().name = newName;
}

} // namespace game
