#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Triangles over shared vertices, split into submeshes that each take one material of the mesh renderer.
/// Front faces wind counter-clockwise seen from outside (right-handed), so their normal points outwards.
struct Mesh {
    std::string name;                        ///< For messages.
    std::vector<Vec3> vertices;              ///< Positions in the object's own units.
    std::vector<std::vector<int>> submeshes; ///< Vertex indices in threes, one list per material.

    /// Number of triangles over all submeshes.
    size_t TriangleCount() const;
    /// Smallest and largest vertex coordinates; zero for an empty mesh.
    void Extent(Vec3& low, Vec3& high) const;
};

/// A 1 x 1 square in the xy plane facing -z (towards a 2D camera).
Mesh MakeQuadMesh();
/// A 1 x 1 square in the xz plane facing +y (a floor seen from above).
Mesh MakePlaneMesh();
/// A unit cube centred on the origin.
Mesh MakeBoxMesh();
/// A cylinder of diameter 1 and height 1 along y; submesh 0 is the side, submesh 1 the two caps.
Mesh MakeCylinderMesh(int segments = 24);
/// A sphere of diameter 1 made of latitude and longitude bands.
Mesh MakeSphereMesh(int longitude = 18, int latitude = 12);

/// Parses a mesh from JSON text: {"vertices": [[x, y, z], ...], "submeshes": [[i, j, k, ...], ...]} (or
/// "triangles": [...] for one submesh). False with a message in error on bad data.
bool ParseMeshJson(const std::string& text, Mesh& out, std::string& error);
/// Parses Wavefront OBJ text: "v x y z" and "f a b c ..." (1-based or negative indices, a/b/c forms); "usemtl",
/// "g" and "o" start a new submesh. Polygons are fanned into triangles. False with a message in error.
bool ParseMeshObj(const std::string& text, Mesh& out, std::string& error);

/// Built-in meshes by name ("quad", "plane", "box", "cylinder", "sphere") and mesh files (".json", ".obj" under
/// the asset folder), each loaded once and shared.
class MeshLibrary {
public:
    /// The mesh for name, or an empty mesh after an error line when it is unknown or broken.
    static std::shared_ptr<const Mesh> Get(const std::string& name, const std::string& assetRoot);
    /// True for the names of the built-in meshes.
    static bool IsBuiltIn(const std::string& name);
};

} // namespace engine
