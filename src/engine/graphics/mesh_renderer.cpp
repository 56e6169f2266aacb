/*
 * Reads materials from JSON, resolves which mesh an object shows, and draws it as flat-shaded
 * triangles. MeshFilter holds the mesh, and MeshRenderer::Draw asks it for that mesh, moves the
 * vertices to world space, drops faces turned away from the camera, shades the rest and sorts them
 * by depth. The triangles then go to the 2D renderer in pixels. The vectors world_ and triangles_
 * are refilled on each draw and only kept to reuse their memory.
 */
#include "engine/graphics/mesh_renderer.h"

#include <algorithm>

#include "engine/graphics/camera.h"
#include "engine/render/renderer2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

// Accepts either an object with optional "name" and "color" or a bare colour. Missing keys leave
// the Material defaults, and out is only replaced on success. Each Push is matched by a Pop before
// the early return, so the context path stays balanced after an error.
bool FieldCodec<std::shared_ptr<Material>>::Read(const Json& value, std::shared_ptr<Material>& out, LoadContext& ctx) {
    auto material = std::make_shared<Material>();
    if (value.is_object()) {
        if (auto name = value.find("name"); name != value.end()) {
            ctx.Push("name");
            const bool ok = FieldCodec<std::string>::Read(*name, material->name, ctx);
            ctx.Pop();
            if (!ok) {
                return false;
            }
        }
        if (auto color = value.find("color"); color != value.end()) {
            ctx.Push("color");
            const bool ok = FieldCodec<Color>::Read(*color, material->color, ctx);
            ctx.Pop();
            if (!ok) {
                return false;
            }
        }
    } else if (!FieldCodec<Color>::Read(value, material->color, ctx)) {
        return false;
    }
    out = std::move(material);
    return true;
}

std::shared_ptr<const Mesh> MeshFilter::SharedMesh() {
    // The mesh is looked up again only when the path has changed or nothing is held. An empty path
    // gives null.
    if (!loaded_ || loadedPath_ != mesh.path) {
        loadedPath_ = mesh.path;
        loaded_ = mesh.path.empty() ? nullptr : MeshLibrary::Get(mesh.path, GetWorld().AssetRoot());
    }
    return loaded_;
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> built) {
    loaded_ = std::move(built);
    mesh.path = loaded_ ? loaded_->name : std::string();
    // Recording the same path in both places makes SharedMesh return this mesh instead of asking
    // the library for its name. Assigning another path later switches back to the library.
    loadedPath_ = mesh.path;
}

Vec3 MeshRenderer::LightDirection() {
    return glm::normalize(Vec3(0.35f, 1.0f, -0.55f));
}

// Replaces the shared materials by private copies on the first call, so that changing one does not
// affect other renderers. Null entries become default materials, which makes the entries safe to
// dereference after that call.
std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
    if (!ownsMaterials_) {
        for (auto& material : sharedMaterials) {
            material = std::make_shared<Material>(material ? *material : Material{});
        }
        ownsMaterials_ = true;
    }
    return sharedMaterials;
}

Material* MeshRenderer::GetMaterial() {
    auto& own = Materials();
    return own.empty() ? nullptr : own.front().get();
}

Vec3 MeshRenderer::SortingPoint() const {
    return GetTransform().Position();
}

void MeshRenderer::Draw(RenderContext& context) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr) {
        return;
    }
    const std::shared_ptr<const Mesh> mesh = filter->SharedMesh();
    if (!mesh || mesh->vertices.empty()) {
        return;
    }
    const glm::mat4 toWorld = GetTransform().LocalToWorld();
    // A mirrored object turns its faces inside out; flip the normals back.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    world_.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        world_[i] = Vec3(toWorld * glm::vec4(mesh->vertices[i], 1.0f));
    }
    const CameraView& view = context.view;
    const Vec3 light = LightDirection();
    triangles_.clear();
    for (size_t s = 0; s < mesh->submeshes.size(); ++s) {
        Color base = Color::White();
        if (!sharedMaterials.empty()) {
            // Submeshes beyond the last material reuse it: three submeshes with two materials take
            // 0, 1 and 1. With no materials, or a null entry, the colour stays white.
            const auto& material = sharedMaterials[std::min(s, sharedMaterials.size() - 1)];
            if (material) {
                base = material->color;
            }
        }
        if (base.a <= 0.0f) {
            continue;
        }
        const std::vector<int>& list = mesh->submeshes[s];
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vec3& a = world_[static_cast<size_t>(list[i])];
            const Vec3& b = world_[static_cast<size_t>(list[i + 1])];
            const Vec3& c = world_[static_cast<size_t>(list[i + 2])];
            Vec3 normal = glm::cross(b - a, c - a);
            const float length = glm::length(normal);
            // A triangle without area has no direction to normalise.
            if (length < 1e-12f) {
                continue;
            }
            normal /= mirrored ? -length : length;
            // The normal points along the view direction or across it, so the face is seen from
            // behind or edge-on.
            if (glm::dot(normal, view.forward) >= 0.0f) {
                continue;
            }
            // Faces turned away from the light keep 0.45 of their colour, and one facing it
            // squarely reaches 1. A face pointing straight up gets about 0.91. Alpha is not
            // shaded.
            const float shade = 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, light));
            const Color lit{base.r * shade, base.g * shade, base.b * shade, base.a};
            triangles_.push_back(
                {view.Depth((a + b + c) / 3.0f), view.ToPixel(a), view.ToPixel(b), view.ToPixel(c), lit});
        }
    }
    // Farther triangles are drawn first so that nearer ones cover them. The depth is taken at the
    // centre of each triangle, and the order holds within this mesh only.
    std::sort(triangles_.begin(), triangles_.end(),
              [](const Triangle& x, const Triangle& y) { return x.depth > y.depth; });
    for (const Triangle& t : triangles_) {
        context.positions.insert(context.positions.end(), {t.a, t.b, t.c});
        context.colors.insert(context.colors.end(), {t.color, t.color, t.color});
    }
    if (!context.positions.empty()) {
        context.renderer.DrawMesh(context.positions, context.colors);
    }
}

} // namespace engine
