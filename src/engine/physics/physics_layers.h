#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

/// Bit set of layers 0..31 (bit i stands for layer i).
using LayerMask = uint32_t;

/// Layer names and the matrix of which layers touch; each physics world keeps its own copy.
class PhysicsLayers {
public:
    /// Layer of objects that ray casts, point queries and sweeps skip unless their mask names it.
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer.
    static constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
    /// Every layer except the one ray casts ignore: the mask queries use when none is given.
    static constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    /// Starts with "Default" = 0, "TransparentFX" = 1, "IgnoreRaycast" = 2, "Water" = 4, "UI" = 5; all layers touch.
    PhysicsLayers();

    /// Names layer 0..31; out-of-range layers are ignored with an error line.
    void SetLayerName(int layer, const std::string& name);
    /// Name of layer 0..31 ("" when unnamed or out of range).
    const std::string& LayerToName(int layer) const;
    /// Layer of a name, or -1 when no layer has it.
    int NameToLayer(const std::string& name) const;
    /// Mask of the named layers; unknown names add nothing.
    LayerMask GetMask(std::initializer_list<std::string> names) const;

    /// Makes layers a and b (0..31) pass through each other (ignore true) or touch again; symmetric.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when layers a and b touch; out-of-range layers never touch.
    bool LayersCollide(int a, int b) const;
    /// Layers that layer (0..31) touches; 0 when out of range.
    LayerMask CollisionMask(int layer) const;
    /// Increments whenever the matrix changes, so that worlds refilter their shapes.
    uint64_t Version() const { return version_; }

private:
    std::array<std::string, 32> names_;
    std::array<LayerMask, 32> matrix_;
    uint64_t version_ = 0;
};

/// Clamps an object's layer number into 0..31 (out-of-range numbers act as layer 0).
inline int ClampLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

/// Bit of a layer in a mask.
inline LayerMask LayerBit(int layer) {
    return 1u << static_cast<uint32_t>(ClampLayer(layer));
}

} // namespace engine
