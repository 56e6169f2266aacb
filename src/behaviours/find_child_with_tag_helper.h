#pragma once

#include <string>
#include <vector>

namespace engine {
class Object;
class Transform;
} // namespace engine

namespace game {

/// Searches of an object's descendants by tag, depth-first in pre-order; the parent itself is never examined.
class FindChildWithTagHelper {
public:
    /// First descendant whose tag equals tag exactly, or null.
    static engine::Object* FindChildWithTag(const engine::Transform& parent, const std::string& tag);
    /// Every descendant whose tag equals tag, in pre-order; empty when none.
    static std::vector<engine::Object*> FindChildrenWithTag(const engine::Transform& parent, const std::string& tag);
};

} // namespace game
