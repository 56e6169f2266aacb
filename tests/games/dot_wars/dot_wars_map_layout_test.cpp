/*
 * Runs the map planner directly, without a scene or a host. FitArena sizes an arena for the seat
 * count and the screen's aspect, and Plan then fills that same arena with buildings and links. The
 * checks read only the finished plan, and one layout object serves all twelve combinations.
 */
#include "games/dot_wars/dot_wars_map_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

struct Shape {
    const char* name;
    bool portrait;
    float aspect; ///< of the free part of the screen
};

// Aspect is width over height: 2.05 for landscape, about 0.39 for portrait.
constexpr Shape kShapes[] = {{"landscape", false, 1640.0f / 800.0f}, {"portrait", true, 800.0f / 2060.0f}};

// Every seat count on both screen shapes: nothing planned is left out, every seat holds one home, the map is one
// connected network and no two buildings crowd each other's controls.
TEST(DotWarsMapLayoutTest, EverySeatCountGetsAWholeConnectedMap) {
    game::DotWars_MapLayout layout;
    for (const Shape& shape : kShapes) {
        for (int seats = 1; seats <= 6; ++seats) {
            SCOPED_TRACE(std::string(shape.name) + " seats " + std::to_string(seats));
            const engine::Vec2 arena = layout.FitArena(seats, shape.portrait, shape.aspect);
            const game::DotWarsMapPlan plan = layout.Plan(seats, shape.portrait, arena);
            EXPECT_EQ(plan.leftOut, 0) << "arena " << arena.x << " x " << arena.y;
            std::map<int, int> homes;
            for (const auto& building : plan.buildings) {
                ++homes[building.owner];
                EXPECT_LE(std::abs(building.position.x), arena.x * 0.5f);
                EXPECT_LE(std::abs(building.position.y), arena.y * 0.5f);
            }
            for (int seat = 0; seat < seats; ++seat) {
                EXPECT_EQ(homes[seat], 1) << "seat " << seat;
            }
            std::set<int> reached{0};
            // Spreads from building 0 until a whole pass adds nothing, because links come in no
            // assumed order. With links (1,2) and (0,1), the first pass reaches 1, the second
            // reaches 2 and the third ends the loop.
            for (bool grew = true; grew;) {
                grew = false;
                for (const auto& [a, b] : plan.links) {
                    // Counts in a set are 0 or 1, so they differ exactly when one end is reached.
                    if (reached.count(a) != reached.count(b)) {
                        reached.insert(a);
                        reached.insert(b);
                        grew = true;
                    }
                }
            }
            EXPECT_EQ(reached.size(), plan.buildings.size());
            for (size_t i = 0; i < plan.buildings.size(); ++i) {
                for (size_t j = i + 1; j < plan.buildings.size(); ++j) {
                    EXPECT_GE(glm::length(plan.buildings[i].position - plan.buildings[j].position),
                              layout.minSpacing - 0.01f);
                }
            }
        }
    }
}

} // namespace
