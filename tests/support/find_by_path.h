#pragma once

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace test {

/// The first live object reached by a path of names from a root ("Canvas/Panel/Button"), or null.
inline engine::Object* FindByPath(engine::World& world, const std::string& path) {
    const size_t slash = path.find('/');
    for (engine::Object* root : world.Roots()) {
        if (root->IsDestroyed() || root->name != path.substr(0, slash)) {
            continue;
        }
        if (slash == std::string::npos) {
            return root;
        }
        if (engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
            return &found->GetObject();
        }
    }
    return nullptr;
}

} // namespace test
