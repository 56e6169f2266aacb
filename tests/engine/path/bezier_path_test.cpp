/*
 * Checks smooth paths through anchor points, first as plain geometry and then as followed by an
 * object in a scene. The geometry tests ask a path for points by segment or by distance travelled,
 * and cover lengths, even spacing, the rules at the path's end and degenerate input. The follower
 * tests load a track and a rider from JSON, step the host at 60 frames per second and compare the
 * rider's world position and facing with distances worked out by hand.
 */
#include "engine/host/headless_host.h"
#include "engine/path/bezier_path.h"
#include "engine/path/path_3d.h"
#include "engine/path/path_follower.h"
#include "engine/path/register_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using engine::BezierPath;
using engine::EndOfPathInstruction;
using engine::Vec3;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

BezierPath Circle(float radius, int anchors) {
    std::vector<Vec3> points;
    for (int i = 0; i < anchors; ++i) {
        // Spreads the anchors evenly, 45 degrees apart for eight of them. The start is not
        // repeated at the end, because the closed flag adds the segment that leads back to it.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(anchors);
        points.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    }
    return BezierPath(points, true);
}

TEST(BezierPathTest, PassesThroughEveryAnchorInOrder) {
    const std::vector<Vec3> anchors{{0, 0, 0}, {4, 1, 2}, {8, 0, -3}, {5, 2, 6}};
    for (bool closed : {false, true}) {
        const BezierPath path(anchors, closed);
        // Four anchors have three gaps between them, and closing the path adds a fourth segment
        // from the last anchor to the first.
        ASSERT_EQ(path.SegmentCount(), closed ? 4u : 3u);
        for (size_t s = 0; s < path.SegmentCount(); ++s) {
            ExpectNear(path.PointOnSegment(s, 0), anchors[s]);
            // The modulo is for that closing segment: with s = 3 the end point is anchor (3 + 1) %
            // 4 = 0.
            ExpectNear(path.PointOnSegment(s, 1), anchors[(s + 1) % anchors.size()]);
        }
        ExpectNear(path.PointAtDistance(0, EndOfPathInstruction::Stop), anchors.front());
        ExpectNear(path.PointAtDistance(path.Length(), EndOfPathInstruction::Stop),
                   closed ? anchors.front() : anchors.back());
    }
}

TEST(BezierPathTest, LengthOfStraightAndRoundPaths) {
    // Unevenly spaced collinear anchors still make a straight line.
    const BezierPath straight({{0, 0, 0}, {3, 0, 0}, {10, 0, 0}}, false);
    EXPECT_NEAR(straight.Length(), 10.0f, 1e-3f);
    ExpectNear(straight.PointAtDistance(6.5f, EndOfPathInstruction::Stop), {6.5f, 0, 0}, 1e-2f);

    // A closed loop through eight points of a circle is close to that circle.
    const BezierPath round = Circle(5, 8);
    EXPECT_NEAR(round.Length(), 2.0f * std::numbers::pi_v<float> * 5.0f, 0.05f);
    // Steps of 0.7 do not line up with the segments, each about 3.9 long, so most samples fall
    // between anchors, where the curve could bulge away from the circle.
    for (float d = 0; d < round.Length(); d += 0.7f) {
        EXPECT_NEAR(glm::length(round.PointAtDistance(d)), 5.0f, 0.05f) << "at distance " << d;
    }
}

TEST(BezierPathTest, EqualDistanceStepsAreEqualSteps) {
    // A shallow arc like a shell's, whose anchors are far from evenly spaced in parameter.
    const BezierPath arc({{0, 0.5f, 0}, {6, 0.9f, 1}, {20, 0.6f, 2}}, false);
    const float step = arc.Length() / 100.0f;
    Vec3 previous = arc.PointAtDistance(0, EndOfPathInstruction::Stop);
    for (int i = 1; i <= 100; ++i) {
        // Multiplying by the index avoids the rounding error that adding up 100 steps would
        // gather. The distance to the previous point is a straight chord, slightly shorter than
        // the arc, which the 1 percent tolerance allows for.
        const Vec3 point = arc.PointAtDistance(step * static_cast<float>(i), EndOfPathInstruction::Stop);
        EXPECT_NEAR(glm::length(point - previous), step, step * 0.01f) << "step " << i;
        previous = point;
    }
}

TEST(BezierPathTest, EndRulesMapDistanceTravelled) {
    const BezierPath path({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false);
    struct Case {
        EndOfPathInstruction end;
        float travelled;
        float expectedX;
        bool backwards;
    };
    // The path is 10 long. Loop takes the remainder, so 12 gives 2 and -1 gives 9. Reverse runs
    // there and back every 20, so 12 is 2 back from the end at 8, and 23 is 3 into the next trip
    // out. Exactly 10 is the end itself and does not yet count as backwards. Stop clamps to 0 and
    // 10.
    const Case cases[] = {
        {EndOfPathInstruction::Loop, 12, 2, false},    {EndOfPathInstruction::Loop, 30, 0, false},
        {EndOfPathInstruction::Loop, -1, 9, false},    {EndOfPathInstruction::Reverse, 12, 8, true},
        {EndOfPathInstruction::Reverse, 23, 3, false}, {EndOfPathInstruction::Reverse, 10, 10, false},
        {EndOfPathInstruction::Stop, 12, 10, false},   {EndOfPathInstruction::Stop, -3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(c.end) << " travelled " << c.travelled);
        EXPECT_NEAR(path.PointAtDistance(c.travelled, c.end).x, c.expectedX, 1e-2f);
        EXPECT_EQ(path.IsTravellingBackwards(c.travelled, c.end), c.backwards);
    }
}

TEST(BezierPathTest, DegeneratePathsGiveFinitePoints) {
    const BezierPath empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    ExpectNear(empty.PointAtDistance(3), {0, 0, 0});

    // One anchor makes no segment even when closed. Every distance then gives that anchor, and the
    // direction falls back to +z so that it still has length 1.
    const BezierPath single({{2, 3, 4}}, true);
    EXPECT_EQ(single.SegmentCount(), 0u);
    ExpectNear(single.PointAtDistance(7), {2, 3, 4});
    ExpectNear(single.DirectionAtDistance(7), {0, 0, 1});

    // Coinciding anchors give a path without length or direction, and two closed anchors give one
    // that runs out and back over itself. A division by a zero length would show up as a point
    // that is not finite or a direction that is not of length 1.
    for (const BezierPath& path :
         {BezierPath({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, false), BezierPath({{0, 0, 0}, {4, 0, 0}}, true),
          BezierPath({{0, 0, 0}, {0, 5, 0}}, true)}) {
        for (float d = 0; d < 12; d += 0.5f) {
            const Vec3 point = path.PointAtDistance(d);
            const Vec3 direction = path.DirectionAtDistance(d);
            ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
            ASSERT_NEAR(glm::length(direction), 1.0f, 1e-4f);
        }
    }
    // With no segments, even index 0 is out of range.
    EXPECT_THROW(single.PointOnSegment(0, 0.5f), std::out_of_range);
}

class PathFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path types have to be registered before Follow loads a scene that names them.
        engine::RegisterPath(registry);
        host = std::make_unique<engine::HeadlessHost>(registry);
    }

    engine::PathFollower& Follow(const std::string& rule, float speed) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a reference. The rider starts far from the track, so a position
        // on the track can only come from the follower.
        EXPECT_TRUE(host->LoadSceneJson(R"({"objects": [
            {"name": "Track", "id": "track", "transform": {"position": [0, 0, 10]},
             "components": [{"type": "Path3D", "anchors": [[0, 0, 0], [3, 0, 0], [6, 0, 0]]}]},
            {"name": "Rider", "transform": {"position": [50, 50, 50]},
             "components": [{"type": "PathFollower", "path": "#track", "speed": )" +
                                        std::to_string(speed) + R"(, "endOfPathInstruction": ")" + rule + R"("}]}]})"));
        // The follower belongs to the loaded world, so the reference must not be used after
        // another scene has been loaded.
        return *host->GetWorld().FindFirst<engine::PathFollower>();
    }
    Vec3 RiderPosition() { return host->GetWorld().FindByName("Rider")->GetTransform().Position(); }

    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(PathFollowerTest, MovesByArcLengthInWorldSpaceAndFacesAlongThePath) {
    Follow("Stop", 3);
    host->Step(30);
    // 30 frames of 1/60 s at 3 units per second; the path lives under its object at z = 10.
    ExpectNear(RiderPosition(), {1.5f, 0, 10}, 1e-2f);
    ExpectNear(host->GetWorld().FindByName("Rider")->GetTransform().Forward(), {1, 0, 0}, 1e-3f);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(PathFollowerTest, EndRuleDecidesWhereItIsAfterTheEnd) {
    struct Case {
        const char* rule;
        float expectedX;
        float forwardX;
    };
    // Eight seconds at 1 unit per second on a path 6 long.
    for (const Case& c : {Case{"Stop", 6, 1}, Case{"Loop", 2, 1}, Case{"Reverse", 4, -1}}) {
        SCOPED_TRACE(c.rule);
        engine::PathFollower& follower = Follow(c.rule, 1);
        // After 8 units on a path of 6, Stop holds at 6, Loop is 8 - 6 = 2 into its second round,
        // and Reverse is 2 back from the end at 4, facing -x. Only Stop counts as having reached
        // the end.
        host->Step(480);
        EXPECT_NEAR(RiderPosition().x, c.expectedX, 2e-2f);
        EXPECT_NEAR(host->GetWorld().FindByName("Rider")->GetTransform().Forward().x, c.forwardX, 1e-3f);
        EXPECT_EQ(follower.ReachedEnd(), std::string(c.rule) == "Stop");
    }
}

TEST_F(PathFollowerTest, WithoutPathTheObjectStaysWhereItIs) {
    // Covers two ways of having nothing to follow: a path component without anchors, and a
    // follower that names no path. Neither may pull its object to the origin.
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [
        {"name": "Track", "id": "track", "components": [{"type": "Path3D"}]},
        {"name": "Rider", "transform": {"position": [1, 2, 3]},
         "components": [{"type": "PathFollower", "path": "#track"}]},
        {"name": "Loose", "transform": {"position": [4, 5, 6]}, "components": [{"type": "PathFollower"}]}]})"));
    host->Step(20);
    ExpectNear(RiderPosition(), {1, 2, 3});
    ExpectNear(host->GetWorld().FindByName("Loose")->GetTransform().Position(), {4, 5, 6});
}

} // namespace
