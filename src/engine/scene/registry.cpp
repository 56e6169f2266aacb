/*
 * Keeps the descriptions of component types and enumerations, and answers lookups by name or C++
 * type. Both maps point into descriptions owned by infos_, so either route reaches the same
 * object. Add runs first and hands back a description that the builder fills; unknown names and
 * types then give null, false or a placeholder text.
 */
#include "engine/scene/registry.h"

namespace engine {

const FieldInfo* ComponentInfo::FindField(const std::string& fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

const OperationInfo* ComponentInfo::FindOperation(const std::string& operationName) const {
    for (const OperationInfo& op : operations) {
        if (op.name == operationName) {
            return &op;
        }
    }
    return nullptr;
}

Registry::Registry() = default;

// The reference stays valid while more types are added, because infos_ holds each description
// through its own heap allocation and growth moves only the pointers.
ComponentInfo& Registry::Add(const std::string& name, std::type_index type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering a type twice replaces its description (tests re-register freely).
        ComponentInfo& existing = *it->second;
        existing.fields.clear();
        existing.operations.clear();
        // Must come before the type is overwritten; otherwise the old type would keep leading to
        // this description.
        byType_.erase(existing.type);
        existing.type = type;
        byType_[type] = &existing;
        return existing;
    }
    auto info = std::make_unique<ComponentInfo>();
    info->name = name;
    info->type = type;
    ComponentInfo& ref = *info;
    infos_.push_back(std::move(info));
    byName_[name] = &ref;
    byType_[type] = &ref;
    return ref;
}

const ComponentInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Leaves out untouched when it returns false, so a caller's default survives an unknown name.
bool Registry::EnumValue(std::type_index type, const std::string& valueName, int& out) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) {
        return false;
    }
    for (const auto& [name, value] : it->second.values) {
        if (name == valueName) {
            out = value;
            return true;
        }
    }
    return false;
}

std::string Registry::EnumName(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? std::string("(unregistered)") : it->second.name;
}

std::string Registry::EnumValueNames(std::type_index type) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) {
        return "numbers only";
    }
    std::string names;
    for (const auto& [name, value] : it->second.values) {
        // Puts the separator before each name but the first: A and B give "A, B".
        names += names.empty() ? name : ", " + name;
    }
    return names;
}

} // namespace engine
