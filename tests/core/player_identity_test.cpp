/*
 * Checks that objects belonging to a player adapt to that player: they drop out when the player
 * count does not suit them, and they take the owner's colour or a random picture. The tests load a
 * small scene or build objects in code, let the components do their work during loading, pending
 * starts or a frame, and then read the renderers and colliders. The owner is a PlayerID on the
 * object itself or on a parent, and its number selects an entry in the match's colour table.
 */
#include "core/player_id.h"
#include "core/player_material_colors_by_id.h"
#include "core/player_particle_color_by_id.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/register_physics.h"
#include "match_fixture.h"

#include <memory>
#include <string>

namespace {

using coretest::MatchFixture;

class PlayerIdentityTest : public MatchFixture {
protected:
    // Physics types must be in the registry before a scene that names BoxCollider2D is loaded from
    // it.
    PlayerIdentityTest() { engine::RegisterPhysics(registry); }
    engine::Object* Find(const std::string& name) { return World().FindByName(name); }
};

TEST_F(PlayerIdentityTest, PlayerCountSwitchesRemoveObjectsThatDoNotFit) {
    struct Case {
        int players;
        // These flags and the array below hold whether the object is expected to be still active,
        // not whether it was disabled. With three players, for example, More is gone but Even
        // stays.
        bool moreThanOne, even;
        // Indexed by myID. An object stays while its ID is below the player count, so three
        // players keep IDs 0 to 2 and lose 3 to 5.
        bool tooLow[6];
    };
    const Case cases[] = {
        {1, true, true, {true, false, false, false, false, false}},
        {3, false, true, {true, true, true, false, false, false}},
        {4, false, false, {true, true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        // Each added object starts with a comma because it continues the object list that
        // MatchScene begins.
        std::string objects =
            MatchScene("") + R"(,{"name": "More", "components": [{"type": "DisableIfMoreThanOnePlayer"}]},
                                              {"name": "Even", "components": [{"type": "DisableOnEvenPlayers"}]})";
        for (int id = 0; id < 6; ++id) {
            objects += R"(,{"name": "Low)" + std::to_string(id) +
                       R"(", "components": [{"type": "DisableIfPlayerCountTooLow", "myID": )" + std::to_string(id) +
                       "}]}";
        }
        host.reset();
        Load(objects, c.players);
        host->Step(1);
        // A missing object and a switched-off one both read as false, so the checks hold whichever
        // way a component takes its object out of play.
        auto active = [this](const std::string& name) {
            for (engine::Object* object : World().AllObjects()) {
                if (object->name == name) {
                    return object->ActiveSelf();
                }
            }
            return false;
        };
        EXPECT_EQ(active("More"), c.moreThanOne) << c.players;
        EXPECT_EQ(active("Even"), c.even) << c.players;
        for (int id = 0; id < 6; ++id) {
            EXPECT_EQ(active("Low" + std::to_string(id)), c.tooLow[id]) << c.players << " players, id " << id;
        }
    }
}

// The owner sits two levels above the coloured objects, so looking only at the direct parent would
// not find it. Its ID 3 gets yellow although the match has two players, which shows that the
// colour does not depend on the player count.
TEST_F(PlayerIdentityTest, ColourComponentsSearchTheirParentsForTheOwner) {
    Load(MatchScene("") + R"(,{"name": "Snake", "components": [{"type": "PlayerID", "myID": 3}], "children": [
          {"name": "Body", "children": [
            {"name": "Trail", "components": [{"type": "LineRenderer"}, {"type": "PlayerLineStripColorByID"}]},
            {"name": "Head", "components": [{"type": "SpriteRenderer"},
                                            {"type": "SpriteApplyPlayerColor", "canFindIDInParent": true}]},
            {"name": "Sparks", "components": [{"type": "ParticleSystem"}, {"type": "PlayerParticleColorByID",
               "colors": {"mode": "TwoColors", "colorMin": "#000000", "colorMax": "#000000"}}]},
            {"name": "Badge", "components": [{"type": "Image"}, {"type": "ImageColorByID", "canFindIDInParent": true,
                                              "playerID": 1}]}]}]},
         {"name": "Loose", "components": [{"type": "Image"}, {"type": "ImageColorByID", "canFindIDInParent": true,
                                                             "playerID": 1}]})",
         2);
    const engine::Color yellow{1, 1, 0, 1};
    const engine::Gradient& line = Find("Trail")->GetComponent<engine::LineRenderer>()->colorGradient;
    ASSERT_EQ(line.colorKeys.size(), 2u);
    ASSERT_EQ(line.alphaKeys.size(), 2u);
    // Samples both ends and the middle, so a key left in its old colour would show up.
    for (const float t : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(line.Evaluate(t), yellow) << t;
    }
    EXPECT_EQ(Find("Head")->GetComponent<engine::SpriteRenderer>()->color, yellow);
    const engine::MinMaxGradient& start = Find("Sparks")->GetComponent<engine::ParticleSystem>()->startColor;
    EXPECT_EQ(start.mode, engine::MinMaxGradientMode::TwoColors);
    // Both ends start out black, so a halfway blend is pure yellow only if both were recoloured.
    EXPECT_EQ(start.Evaluate(0.5f, 0.5f), yellow);
    // The image's own ID 1 would make it green; yellow proves that the owner's ID wins.
    EXPECT_EQ(Find("Badge")->GetComponent<engine::Image>()->color, yellow);
    // Without an owner above it the image keeps its own ID.
    EXPECT_EQ(Find("Loose")->GetComponent<engine::Image>()->color, engine::Color(0, 1, 0, 1));
}

TEST(PlayerParticleColorByID, EveryColourModeShowsThePlayersColourAndKeepsItsOpacity) {
    const engine::Color blue{0, 0, 1, 1};
    // Runs from opaque red to fully transparent green, so halfway the opacity is 0.5 and a
    // leftover of either colour would be visible in the result.
    const engine::Gradient fade{{{engine::Color(1, 0, 0, 1), 0.0f}, {engine::Color(0, 1, 0, 1), 1.0f}},
                                {{1.0f, 0.0f}, {0.0f, 1.0f}}};
    struct Case {
        engine::MinMaxGradientMode mode;
        float alphaAtMiddle;
    };
    // A plain colour is replaced whole and takes the opacity 1 of the blue passed in. The other
    // modes keep the scene's opacity: 0.25 at both ends stays 0.25, and the fade gives 0.5 at its
    // middle.
    const Case cases[] = {
        {engine::MinMaxGradientMode::Color, 1.0f},
        {engine::MinMaxGradientMode::TwoColors, 0.25f},
        {engine::MinMaxGradientMode::Gradient, 0.5f},
        {engine::MinMaxGradientMode::TwoGradients, 0.5f},
    };
    for (const Case& c : cases) {
        // Fills the values of all four modes each time, so only the mode decides which of them is
        // evaluated.
        engine::MinMaxGradient scene;
        scene.mode = c.mode;
        scene.color = engine::Color(1, 1, 1, 0.25f);
        scene.colorMin = engine::Color(1, 0, 0, 0.25f);
        scene.colorMax = engine::Color(0, 1, 0, 0.25f);
        scene.gradient = fade;
        scene.gradientMin = fade;
        scene.gradientMax = fade;
        const engine::Color shown = game::PlayerParticleColorByID::InPlayerColor(scene, blue).Evaluate(0.5f, 0.5f);
        EXPECT_EQ(shown, engine::Color(0, 0, 1, c.alphaAtMiddle)) << static_cast<int>(c.mode);
    }
}

TEST_F(PlayerIdentityTest, MaterialColoursChangeOnlyTheChosenOwnCopies) {
    Load(MatchScene(""), 2);
    // Both renderers point at the same three materials, so painting a shared one would also
    // recolour the other object.
    auto shared = std::vector<std::shared_ptr<engine::Material>>{
        std::make_shared<engine::Material>(engine::Material{"a", engine::Color::White()}),
        std::make_shared<engine::Material>(engine::Material{"b", engine::Color::White()}),
        std::make_shared<engine::Material>(engine::Material{"c", engine::Color::White()})};
    engine::Object& tank = World().CreateObject("Tank");
    auto* tankDrawer = tank.AddComponent<engine::MeshRenderer>();
    tankDrawer->sharedMaterials = shared;
    engine::Object& other = World().CreateObject("Other");
    other.AddComponent<engine::MeshRenderer>()->sharedMaterials = shared;
    tank.AddComponent<game::PlayerID>()->myID = 2;
    auto* paint = tank.AddComponent<game::PlayerMaterialColorsByID>();
    // Index 1 is left out to show that unlisted materials stay white, and 7 lies beyond the three
    // materials, so it is only logged.
    paint->objectsAndColors.push_back({engine::Ref<engine::MeshRenderer>(tankDrawer), {0, 2, 7}});
    // The colouring happens when the component starts, so the ID and the list of materials have to
    // be set before this call.
    World().RunPendingStarts();
    const auto& own = tankDrawer->Materials();
    EXPECT_EQ(own[0]->color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(own[1]->color, engine::Color::White());
    EXPECT_EQ(own[2]->color, engine::Color(0, 0, 1, 1));
    for (const auto& material : other.GetComponent<engine::MeshRenderer>()->sharedMaterials) {
        EXPECT_EQ(material->color, engine::Color::White());
    }
    EXPECT_TRUE(log.ContainsSubstring("material index 7 is out of range"));
}

TEST_F(PlayerIdentityTest, ARandomPictureRebuildsTheBoxColliderToItsSizeAfterOneFrame) {
    struct Case {
        const char* colorManager; // the ColorManager component, or empty for none
        bool pictureChanged;
    };
    const Case cases[] = {
        {R"(,{"type": "ColorManager", "birdSprites": ["sprites/circle.svg"]})", true},
        {"", false}, // without a colour table the picture stays, and the collider is still fitted to it
    };
    for (const Case& c : cases) {
        // Writes its own managers instead of using MatchScene, which brings a ColorManager along,
        // because the second case needs a match without one.
        Load(std::string(R"({"name": "Managers", "components": [{"type": "PlayerCountManager"})") + c.colorManager +
                 R"(]},
            {"name": "Bird", "components": [{"type": "SpriteRenderer", "size": [2, 1], "pivot": [0, 0]},
              {"type": "BoxCollider2D", "size": [5, 5], "isTrigger": true},
              {"type": "SpriteApplyRandomSprite"}]})",
             2);
        engine::Object* bird = Find("Bird");
        // The old 5 by 5 trigger differs from the expected box in size and trigger flag, so a
        // collider that was merely kept could not pass the checks below.
        EXPECT_EQ(bird->GetComponent<engine::SpriteRenderer>()->sprite.path == "sprites/circle.svg", c.pictureChanged);
        // The old collider is gone from the start of the match; the new one comes with the next frame's routines.
        EXPECT_EQ(bird->GetComponent<engine::BoxCollider2D>(), nullptr);
        host->Step(1);
        const auto* rebuilt = bird->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_FALSE(rebuilt->IsTrigger());
        EXPECT_EQ(rebuilt->Size(), engine::Vec2(2, 1)) << "fits the picture shown";
        // With the pivot in the corner, the centre lies half the size away: 2 by 1 gives an offset
        // of 1 and 0.5.
        EXPECT_EQ(rebuilt->Offset(), engine::Vec2(1, 0.5f)) << "centred on the picture, whatever its pivot";
        EXPECT_EQ(bird->GetComponents<engine::BoxCollider2D>().size(), 1u);
    }
}

} // namespace
