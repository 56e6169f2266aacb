/*
 * Checks that cloned objects share their materials until one asks for its own, that the built-in
 * meshes are wound consistently, and that the mesh parsers accept good input and explain bad
 * input. The material test loads a small scene into a headless host and compares an object with
 * its clone. The mesh tests work on mesh data directly; the two parsers return false and fill an
 * error text on failure, while MeshLibrary logs the problem and still returns a mesh.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/register_graphics.h"
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"

namespace {

TEST(MeshRendererTest, OwnMaterialsAreCopiedOnceAndTintOnlyTheirObject) {
    engine::Registry registry;
    engine::RegisterGraphics(registry);
    engine::HeadlessHost host(registry);
    ASSERT_TRUE(host.LoadSceneJson(R"({"objects": [
        {"name": "Crate", "components": [{"type": "MeshFilter", "mesh": "box"},
                                         {"type": "MeshRenderer", "materials": ["#FF0000", {"name": "Lid", "color": "#00FF00"}]}]}
    ]})"));
    engine::World& world = host.GetWorld();
    engine::Object& source = *world.FindByName("Crate");
    engine::Object& clone = world.Clone(source);
    auto* original = source.GetComponent<engine::MeshRenderer>();
    auto* copy = clone.GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(copy->sharedMaterials.size(), 2u);
    EXPECT_EQ(copy->sharedMaterials[1]->name, "Lid");
    // Compares pointers, not colours. It has to come before Materials is called, as that call
    // gives the clone its own copies.
    EXPECT_EQ(copy->sharedMaterials[0], original->sharedMaterials[0]) << "clones share materials until one tints";

    auto& own = copy->Materials();
    own[0]->color = {0, 0, 1, 1};
    // A second call must return the same list, and the tint must still be there; copying again
    // from the shared materials would bring back red.
    EXPECT_EQ(&copy->Materials(), &own);
    EXPECT_EQ(copy->Materials()[0]->color, (engine::Color{0, 0, 1, 1})) << "copied once, not on every call";
    // The source object keeps its red, and the clone's second material keeps its green, so the
    // tint reached one slot of one object.
    EXPECT_EQ(original->sharedMaterials[0]->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(copy->sharedMaterials[1]->color, (engine::Color{0, 1, 0, 1}));
}

TEST(MeshTest, BuiltInMeshesFaceOutwards) {
    for (const engine::Mesh& mesh : {engine::MakeBoxMesh(), engine::MakeCylinderMesh(), engine::MakeSphereMesh()}) {
        SCOPED_TRACE(mesh.name);
        for (const auto& list : mesh.submeshes) {
            for (size_t i = 0; i < list.size(); i += 3) {
                const engine::Vec3& a = mesh.vertices[static_cast<size_t>(list[i])];
                const engine::Vec3& b = mesh.vertices[static_cast<size_t>(list[i + 1])];
                const engine::Vec3& c = mesh.vertices[static_cast<size_t>(list[i + 2])];
                // The cross product of two edges gives the normal for the winding order, and the
                // triangle's centre serves as the outward direction. That works because these
                // shapes are convex and surround the origin. The strict comparison also rejects
                // triangles with no area, whose normal is zero.
                EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f);
            }
        }
    }
    EXPECT_EQ(engine::MakeCylinderMesh().submeshes.size(), 2u);
}

TEST(MeshTest, MeshFilesParseOrExplainWhatIsWrong) {
    engine::Mesh mesh;
    std::string error;
    ASSERT_TRUE(engine::ParseMeshObj("# tri\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nusemtl top\nf -1 -2 -3\n",
                                     mesh, error))
        << error;
    // The usemtl line starts a second submesh. The face with four corners becomes two triangles,
    // and the negative indices count back from the latest vertex, so -1 -2 -3 means 4, 3, 2; that
    // makes three triangles in all.
    EXPECT_EQ(mesh.submeshes.size(), 2u);
    EXPECT_EQ(mesh.TriangleCount(), 3u);
    ASSERT_TRUE(
        engine::ParseMeshJson(R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 2]})", mesh, error));

    // The flag selects the parser, and the last field is a piece of the message that must appear.
    struct Bad {
        bool obj;
        const char* text;
        const char* says;
    };
    const Bad cases[] = {
        {true, "v 0 0\n", "three numbers"},
        {true, "v 0 0 0\nf 1 2 5\n", "vertex"},
        {true, "v 0 0 0\nf 1 x 1\n", "bad face index"},
        {false, "{", "not a JSON object"},
        {false, R"({"vertices": [[0,0,0]], "triangles": [0, 0]})", "multiple of 3"},
        {false, R"({"vertices": [[0,0]], "triangles": []})", "vertex 0"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.text);
        // Without this, text left by the previous case could satisfy the search below.
        error.clear();
        const bool ok =
            bad.obj ? engine::ParseMeshObj(bad.text, mesh, error) : engine::ParseMeshJson(bad.text, mesh, error);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    }

    engine::LogCapture log;
    // A missing file gives an empty mesh and not a null pointer, so the result can be used
    // directly; the log carries the reason.
    EXPECT_TRUE(engine::MeshLibrary::Get("meshes/missing.obj", "/nonexistent")->vertices.empty());
    EXPECT_TRUE(log.ContainsSubstring("file not found"));
}

} // namespace
