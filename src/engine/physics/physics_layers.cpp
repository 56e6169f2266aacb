/*
 * Holds a world's layer names and its collision matrix, one 32-bit row per layer, where bit b of
 * row a says whether layers a and b touch. The name functions turn text into layer numbers and
 * masks, and the matrix functions edit and read the rows. Layer numbers outside 0..31 never reach
 * the arrays: setters log an error and return, getters answer with an empty name, false or 0.
 */
#include "engine/physics/physics_layers.h"

#include "engine/core/log.h"

namespace engine {

namespace {

bool InRange(int layer) {
    return layer >= 0 && layer < 32;
}

// LayerToName returns a reference, so its out-of-range answer needs a string that outlives the
// call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

} // namespace

PhysicsLayers::PhysicsLayers() {
    matrix_.fill(kAllLayers);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[kIgnoreRaycastLayer] = "IgnoreRaycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void PhysicsLayers::SetLayerName(int layer, const std::string& name) {
    if (!InRange(layer)) {
        Log::Error("physics layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    names_[static_cast<size_t>(layer)] = name;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return InRange(layer) ? names_[static_cast<size_t>(layer)] : EmptyName();
}

int PhysicsLayers::NameToLayer(const std::string& name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 by default.
    if (name.empty()) {
        return -1;
    }
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string> names) const {
    LayerMask mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1u << static_cast<uint32_t>(layer);
        }
    }
    return mask;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("physics layers " + std::to_string(a) + " and " + std::to_string(b) + " must be in 0..31");
        return;
    }
    const auto ua = static_cast<size_t>(a);
    const auto ub = static_cast<size_t>(b);
    // Both rows change together to keep the matrix symmetric: ignoring 1 and 4 clears bit 4 of row
    // 1 and bit 1 of row 4.
    if (ignore) {
        matrix_[ua] &= ~(1u << ub);
        matrix_[ub] &= ~(1u << ua);
    } else {
        matrix_[ua] |= 1u << ub;
        matrix_[ub] |= 1u << ua;
    }
    ++version_;
}

bool PhysicsLayers::LayersCollide(int a, int b) const {
    if (!InRange(a) || !InRange(b)) {
        return false;
    }
    return (matrix_[static_cast<size_t>(a)] & (1u << static_cast<uint32_t>(b))) != 0;
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
    return InRange(layer) ? matrix_[static_cast<size_t>(layer)] : 0;
}

} // namespace engine
