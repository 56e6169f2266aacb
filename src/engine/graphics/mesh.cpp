/*
 * Builds triangle meshes, either from formulas for the basic shapes or from JSON and OBJ text, and
 * shares them through a cache. The shape builders add vertices first and then triangles, whose
 * winding AddTriangle corrects from an outward direction, so they need not care about corner
 * order. The two parsers fill a local mesh, check its indices and move it to the caller only on
 * success, so out is untouched after a failure. MeshLibrary::Get chooses between builders and
 * parsers and keeps the result under a name or a resolved path.
 */
#include "engine/graphics/mesh.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a triangle wound so that its normal points along outward.
void AddTriangle(Mesh& mesh, size_t submesh, int a, int b, int c, const Vec3& outward) {
    const Vec3& pa = mesh.vertices[static_cast<size_t>(a)];
    const Vec3& pb = mesh.vertices[static_cast<size_t>(b)];
    const Vec3& pc = mesh.vertices[static_cast<size_t>(c)];
    std::vector<int>& list = mesh.submeshes[submesh];
    // A negative dot product means that the corners wind the wrong way, and swapping b and c
    // reverses them. For the quad, corners 0, 1, 2 give a normal along +z while outward is -z, so
    // 0, 2, 1 is stored.
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) {
        list.insert(list.end(), {a, c, b});
    } else {
        list.insert(list.end(), {a, b, c});
    }
}

int AddVertex(Mesh& mesh, const Vec3& p) {
    mesh.vertices.push_back(p);
    return static_cast<int>(mesh.vertices.size()) - 1;
}

// The vectors u and v are half edges, so a unit square takes vectors of length 0.5. The corners
// run round the square and the diagonal from a to c splits it. Each call adds four new vertices,
// so adjoining squares share none.
void AddSquare(Mesh& mesh, size_t submesh, const Vec3& centre, const Vec3& u, const Vec3& v, const Vec3& outward) {
    const int a = AddVertex(mesh, centre - u - v);
    const int b = AddVertex(mesh, centre + u - v);
    const int c = AddVertex(mesh, centre + u + v);
    const int d = AddVertex(mesh, centre - u + v);
    AddTriangle(mesh, submesh, a, b, c, outward);
    AddTriangle(mesh, submesh, a, c, d, outward);
}

// Makes sure that indices come in threes and lie within the vertex list. MeshRenderer::Draw looks
// vertices up without a check of its own and relies on this for loaded meshes. An empty list
// passes.
bool ValidateIndices(const Mesh& mesh, std::string& error) {
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const std::vector<int>& list = mesh.submeshes[s];
        if (list.size() % 3 != 0) {
            error = "submesh " + std::to_string(s) + " has " + std::to_string(list.size()) +
                    " indices, not a multiple of 3";
            return false;
        }
        for (int index : list) {
            if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size()) {
                error = "submesh " + std::to_string(s) + " uses vertex " + std::to_string(index) + " of " +
                        std::to_string(mesh.vertices.size());
                return false;
            }
        }
    }
    return true;
}

// Appends to out as it goes, so a failure can leave part of the list there; ParseMeshJson then
// drops its whole local mesh. The range of the indices is left to ValidateIndices.
bool ReadIndexList(const nlohmann::json& list, std::vector<int>& out, std::string& error) {
    if (!list.is_array()) {
        error = "an index list is not an array";
        return false;
    }
    for (const auto& entry : list) {
        if (!entry.is_number_integer()) {
            error = "an index is not an integer";
            return false;
        }
        out.push_back(entry.get<int>());
    }
    return true;
}

} // namespace

size_t Mesh::TriangleCount() const {
    size_t count = 0;
    for (const auto& list : submeshes) {
        count += list.size() / 3;
    }
    return count;
}

void Mesh::Extent(Vec3& low, Vec3& high) const {
    low = high = Vec3(0.0f);
    if (vertices.empty()) {
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: vertices with
    // x from 2 to 5 give 2 and 5, not 0 and 5.
    low = high = vertices.front();
    for (const Vec3& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
}

Mesh MakeQuadMesh() {
    Mesh mesh;
    mesh.name = "quad";
    mesh.submeshes.resize(1);
    AddSquare(mesh, 0, Vec3(0.0f), {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return mesh;
}

Mesh MakePlaneMesh() {
    Mesh mesh;
    mesh.name = "plane";
    mesh.submeshes.resize(1);
    AddSquare(mesh, 0, Vec3(0.0f), {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    return mesh;
}

Mesh MakeBoxMesh() {
    Mesh mesh;
    mesh.name = "box";
    mesh.submeshes.resize(1);
    // Six faces with four vertices each make 24 vertices and 12 triangles. The two other axes
    // follow by wrapping round: for axis 2, u lies along x and v along y.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = sign;
            Vec3 u(0.0f);
            Vec3 v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            AddSquare(mesh, 0, n * 0.5f, u, v, n);
        }
    }
    return mesh;
}

Mesh MakeCylinderMesh(int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(3, segments);
    Mesh mesh;
    mesh.name = "cylinder";
    mesh.submeshes.resize(2);
    const int top = AddVertex(mesh, {0, 0.5f, 0});
    const int bottom = AddVertex(mesh, {0, -0.5f, 0});
    // The rim starts after the two cap centres, at index 2, and alternates top and bottom: segment
    // i has its top at first + 2 * i and its bottom right after it.
    const int first = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float x = 0.5f * std::cos(angle);
        const float z = 0.5f * std::sin(angle);
        AddVertex(mesh, {x, 0.5f, z});
        AddVertex(mesh, {x, -0.5f, z});
    }
    for (int i = 0; i < segments; ++i) {
        // The last segment wraps to the first rim pair instead of duplicating it. With 24 segments
        // the mesh has 50 vertices, 48 side triangles and 48 cap triangles.
        const int j = (i + 1) % segments;
        const int ti = first + 2 * i;
        const int bi = ti + 1;
        const int tj = first + 2 * j;
        const int bj = tj + 1;
        const Vec3 mid = (mesh.vertices[static_cast<size_t>(ti)] + mesh.vertices[static_cast<size_t>(tj)]) * 0.5f;
        // The middle of the top edge with its height removed points straight away from the axis,
        // which is the outward side of this wall.
        const Vec3 outward(mid.x, 0.0f, mid.z);
        AddTriangle(mesh, 0, ti, bi, bj, outward);
        AddTriangle(mesh, 0, ti, bj, tj, outward);
        AddTriangle(mesh, 1, top, ti, tj, {0, 1, 0});
        AddTriangle(mesh, 1, bottom, bi, bj, {0, -1, 0});
    }
    return mesh;
}

Mesh MakeSphereMesh(int longitude, int latitude) {
    longitude = std::max(3, longitude);
    // With a single band both rings would be poles and no triangle would be left, so at least two
    // are needed.
    latitude = std::max(2, latitude);
    Mesh mesh;
    mesh.name = "sphere";
    mesh.submeshes.resize(1);
    // There is one more ring than there are bands, and each pole is a full ring of vertices at
    // practically the same point. This keeps the index formula below uniform; the default sizes
    // give 13 * 18 = 234 vertices.
    for (int lat = 0; lat <= latitude; ++lat) {
        const float theta = kPi * static_cast<float>(lat) / static_cast<float>(latitude);
        for (int lon = 0; lon < longitude; ++lon) {
            const float phi = 2.0f * kPi * static_cast<float>(lon) / static_cast<float>(longitude);
            AddVertex(mesh, {0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                             0.5f * std::sin(theta) * std::sin(phi)});
        }
    }
    for (int lat = 0; lat < latitude; ++lat) {
        for (int lon = 0; lon < longitude; ++lon) {
            const int next = (lon + 1) % longitude;
            const int a = lat * longitude + lon;
            const int b = lat * longitude + next;
            const int c = (lat + 1) * longitude + lon;
            const int d = (lat + 1) * longitude + next;
            // The sphere is centred on the origin, so the middle of the diagonal, taken as a
            // vector, already points outwards.
            const Vec3 centre = (mesh.vertices[static_cast<size_t>(a)] + mesh.vertices[static_cast<size_t>(d)]) * 0.5f;
            // In the first band a and b both lie on the pole, so this triangle would have no area.
            // The same holds for c and d in the last band, where the other triangle is left out.
            // The default sizes give 18 * 22 = 396 triangles.
            if (lat > 0) {
                AddTriangle(mesh, 0, a, b, d, centre);
            }
            if (lat + 1 < latitude) {
                AddTriangle(mesh, 0, a, d, c, centre);
            }
        }
    }
    return mesh;
}

bool ParseMeshJson(const std::string& text, Mesh& out, std::string& error) {
    // The last two arguments turn exceptions off, so that bad text yields a discarded value, and
    // allow comments in the JSON.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    Mesh mesh;
    auto vertices = root.find("vertices");
    if (vertices == root.end() || !vertices->is_array()) {
        error = "\"vertices\" must be an array of [x, y, z]";
        return false;
    }
    for (const auto& v : *vertices) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            error = "vertex " + std::to_string(mesh.vertices.size()) + " is not [x, y, z]";
            return false;
        }
        mesh.vertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    // When both keys are present, "submeshes" wins and "triangles" is not read.
    if (auto submeshes = root.find("submeshes"); submeshes != root.end()) {
        if (!submeshes->is_array()) {
            error = "\"submeshes\" must be an array of index lists";
            return false;
        }
        for (const auto& list : *submeshes) {
            mesh.submeshes.emplace_back();
            if (!ReadIndexList(list, mesh.submeshes.back(), error)) {
                return false;
            }
        }
    } else if (auto triangles = root.find("triangles"); triangles != root.end()) {
        mesh.submeshes.emplace_back();
        if (!ReadIndexList(*triangles, mesh.submeshes.back(), error)) {
            return false;
        }
    } else {
        error = "needs \"submeshes\" or \"triangles\"";
        return false;
    }
    // The indices can only be checked once both lists are complete.
    if (!ValidateIndices(mesh, error)) {
        return false;
    }
    out = std::move(mesh);
    return true;
}

bool ParseMeshObj(const std::string& text, Mesh& out, std::string& error) {
    Mesh mesh;
    mesh.submeshes.emplace_back();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string keyword;
        // Blank lines yield no keyword and are skipped like comments. A carriage return left by
        // Windows line endings counts as white space for the stream.
        if (!(words >> keyword) || keyword[0] == '#') {
            continue;
        }
        if (keyword == "v") {
            Vec3 p;
            if (!(words >> p.x >> p.y >> p.z)) {
                error = "line " + std::to_string(lineNumber) + ": a vertex needs three numbers";
                return false;
            }
            mesh.vertices.push_back(p);
        } else if (keyword == "f") {
            std::vector<int> polygon;
            std::string corner;
            while (words >> corner) {
                int index = 0;
                try {
                    // Only the part before the first slash is used, so "7/2/5" gives 7. Without a
                    // slash, find returns npos and substr takes the whole word. The catch covers
                    // both text that is no number and values too large for int.
                    index = std::stoi(corner.substr(0, corner.find('/')));
                } catch (const std::exception&) {
                    error = "line " + std::to_string(lineNumber) + ": bad face index \"" + corner + "\"";
                    return false;
                }
                const int count = static_cast<int>(mesh.vertices.size());
                // Negative indices count back from the vertices read so far: with 8 vertices, -1
                // gives 7. Positive ones only shift from 1-based to 0-based and may refer to later
                // vertices, because the range is checked at the end. Index 0 becomes -1 and is
                // rejected there.
                polygon.push_back(index < 0 ? count + index : index - 1);
            }
            if (polygon.size() < 3) {
                error = "line " + std::to_string(lineNumber) + ": a face needs at least three corners";
                return false;
            }
            // All triangles share the first corner: a face with corners 0, 1, 2, 3 gives 0, 1, 2
            // and 0, 2, 3. The winding of the file is kept, unlike in the shape builders.
            for (size_t i = 1; i + 1 < polygon.size(); ++i) {
                mesh.submeshes.back().insert(mesh.submeshes.back().end(), {polygon[0], polygon[i], polygon[i + 1]});
            }
        } else if ((keyword == "usemtl" || keyword == "g" || keyword == "o") && !mesh.submeshes.back().empty()) {
            mesh.submeshes.emplace_back();
        }
    }
    // A group line after the last face leaves an empty submesh behind. The only submesh stays even
    // if it is empty.
    if (!mesh.submeshes.empty() && mesh.submeshes.back().empty() && mesh.submeshes.size() > 1) {
        mesh.submeshes.pop_back();
    }
    if (!ValidateIndices(mesh, error)) {
        return false;
    }
    out = std::move(mesh);
    return true;
}

bool MeshLibrary::IsBuiltIn(const std::string& name) {
    return name == "quad" || name == "plane" || name == "box" || name == "cylinder" || name == "sphere";
}

std::shared_ptr<const Mesh> MeshLibrary::Get(const std::string& name, const std::string& assetRoot) {
    static std::map<std::string, std::shared_ptr<const Mesh>> cache;
    // Built-in names are used as keys directly and take precedence over files of the same name.
    // Files are keyed by their resolved path, so different spellings that resolve alike share one
    // mesh.
    const std::string key = IsBuiltIn(name) ? name : ResolveAssetPath(name, assetRoot);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    auto mesh = std::make_shared<Mesh>();
    if (name == "quad") {
        *mesh = MakeQuadMesh();
    } else if (name == "plane") {
        *mesh = MakePlaneMesh();
    } else if (name == "box") {
        *mesh = MakeBoxMesh();
    } else if (name == "cylinder") {
        *mesh = MakeCylinderMesh();
    } else if (name == "sphere") {
        *mesh = MakeSphereMesh();
    } else if (!name.empty()) {
        std::ifstream file(key, std::ios::binary);
        std::string error;
        if (!file) {
            error = "file not found";
        } else {
            std::stringstream content;
            content << file.rdbuf();
            // The ending is compared case-sensitively, and a file with another ending is read as
            // JSON.
            const bool isObj = key.size() > 4 && key.compare(key.size() - 4, 4, ".obj") == 0;
            const bool ok =
                isObj ? ParseMeshObj(content.str(), *mesh, error) : ParseMeshJson(content.str(), *mesh, error);
            if (!ok) {
                *mesh = Mesh{};
            }
        }
        if (!error.empty()) {
            Log::Error("Mesh " + key + ": " + error);
        }
        mesh->name = name;
    }
    // Failed loads are stored too, as empty meshes, so the error is logged once and the file is
    // not tried again while the program runs.
    cache.emplace(key, mesh);
    return mesh;
}

} // namespace engine
