#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/field_codec.h"

namespace engine {

/// The look of one submesh: a flat colour, shaded by the face's angle to the light.
struct Material {
    std::string name;             ///< For messages and tools.
    Color color = Color::White(); ///< Main colour.
};

/// A material is written as a colour, or {"name": .., "color": ..}.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const Json& value, std::shared_ptr<Material>& out, LoadContext& ctx);
    static void Remap(std::shared_ptr<Material>&, const RefRemap&) {}
};

/// A mesh by name: a built-in ("quad", "plane", "box", "cylinder", "sphere") or a file under assets ("meshes/x.obj").
struct MeshAsset {
    std::string path; ///< Built-in name or file path; empty for none.
};

/// A mesh is written as its name or path string.
template <> struct FieldCodec<MeshAsset> {
    static bool Read(const Json& value, MeshAsset& out, LoadContext& ctx) {
        return FieldCodec<std::string>::Read(value, out.path, ctx);
    }
    static void Remap(MeshAsset&, const RefRemap&) {}
};

/// Holds the mesh its object's mesh renderer draws.
class MeshFilter : public Component {
public:
    MeshAsset mesh; ///< The mesh to draw.

    /// The shared mesh, loaded on first use (empty for none or a broken file).
    std::shared_ptr<const Mesh> SharedMesh();
    /// Replaces the mesh with one built in code.
    void SetMesh(std::shared_ptr<const Mesh> built);

private:
    std::shared_ptr<const Mesh> loaded_;
    std::string loadedPath_;
};

/// Draws its object's MeshFilter mesh through the camera: flat shading by face normal against a fixed light, back
/// faces culled, triangles painted far to near. Submesh k takes material k (the last one when there are fewer).
class MeshRenderer : public Renderer {
public:
    /// Direction towards the light in world space (from above, slightly right and towards a 2D camera).
    static Vec3 LightDirection();

    std::vector<std::shared_ptr<Material>> sharedMaterials; ///< Materials, possibly shared with clones.

    /// This object's own materials: the shared ones are copied on first call, so changing them tints only this
    /// object.
    std::vector<std::shared_ptr<Material>>& Materials();
    /// The first own material (copied on first call); null when there is none.
    Material* GetMaterial();
    /// True once this object has its own copies.
    bool HasOwnMaterials() const { return ownsMaterials_; }

    /// The object's position.
    Vec3 SortingPoint() const override;
    /// Draws the front faces, shaded and painted far to near.
    void Draw(RenderContext& context) override;

private:
    struct Triangle {
        float depth;
        Vec2 a, b, c;
        Color color;
    };

    bool ownsMaterials_ = false;
    std::vector<Triangle> triangles_;
    std::vector<Vec3> world_;
};

} // namespace engine
