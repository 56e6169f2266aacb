/*
 * Walks the transform tree recursively in two forms: one stops at the first match, the other
 * gathers matches in a vector passed down by reference. Both test a child before going into its
 * own children.
 */
#include "behaviours/find_child_with_tag_helper.h"

#include "engine/scene/object.h"

namespace game {

engine::Object* FindChildWithTagHelper::FindChildWithTag(const engine::Transform& parent, const std::string& tag) {
    for (const engine::Transform* child : parent.Children()) {
        engine::Object& object = child->GetObject();
        if (object.tag == tag) {
            return &object;
        }
        // A match inside an earlier child wins over a later sibling that also matches.
        if (engine::Object* nested = FindChildWithTag(*child, tag)) {
            return nested;
        }
    }
    return nullptr;
}

namespace {

void CollectWithTag(const engine::Transform& parent, const std::string& tag, std::vector<engine::Object*>& found) {
    for (const engine::Transform* child : parent.Children()) {
        if (child->GetObject().tag == tag) {
            found.push_back(&child->GetObject());
        }
        // The descent goes on below a match too, so tagged objects nested in tagged ones are also
        // gathered.
        CollectWithTag(*child, tag, found);
    }
}

} // namespace

std::vector<engine::Object*> FindChildWithTagHelper::FindChildrenWithTag(const engine::Transform& parent,
                                                                         const std::string& tag) {
    std::vector<engine::Object*> found;
    CollectWithTag(parent, tag, found);
    return found;
}

} // namespace game
