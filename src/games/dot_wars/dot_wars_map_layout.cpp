/*
 * Plans a map for the seats in play and builds it from templates. OnStart derives the arena's
 * shape from the free part of the screen, FitArena enlarges it until Plan leaves no building out
 * or the limit is reached, and Build clones what the final plan holds. Plan creates no scene
 * objects, so it can be tried for one size after another. Inside it a Planner gathers the
 * buildings and then links them, with links stored as pairs of indices into the building list, so
 * that list must keep its order.
 */
#include "games/dot_wars/dot_wars_map_layout.h"

#include "behaviours/scene_data_fault.h"
#include "camera/arena_framing.h"
#include "core/player_count_manager.h"
#include "core/score_manager.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/dot_wars/dot_wars_building.h"
#include "input/seat_layout.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Degrees in one radian, 180 / pi: acos and atan2 return radians, while the angles compared and
// passed on here are in degrees.
constexpr float kDegrees = 57.2957795f;
// Buildings keep this far from the arena's edges, so that their controls and labels stay inside it.
constexpr float kEdgeMargin = 2.2f;
// A link passes no other building closer than this to its centre, so the neighbour ray meets the right one.
constexpr float kLinkClearance = 1.6f;
// Lets two buildings placed exactly minSpacing apart pass in spite of rounding.
constexpr float kSpacingTolerance = 1e-3f;

// Unit vector from a seat's edge into the arena, with y pointing up. The return after the switch
// serves values outside the four cases.
engine::Vec2 Inward(SeatEdge edge) {
    switch (edge) {
    case SeatEdge::Bottom:
        return {0, 1};
    case SeatEdge::Right:
        return {-1, 0};
    case SeatEdge::Top:
        return {0, -1};
    case SeatEdge::Left:
        return {1, 0};
    }
    return {0, 1};
}

// The point of the arena's edge in front of a seat.
engine::Vec2 EdgePoint(const Seat& seat, engine::Vec2 half) {
    // The anchor runs from 0 to 1 along the edge and is mapped to the arena centred on the origin:
    // with a half-width of 8, an anchor x of 0.75 gives (0.75 - 0.5) * 2 * 8 = 4.
    switch (seat.edge) {
    case SeatEdge::Bottom:
        return {(seat.anchor.x - 0.5f) * 2 * half.x, -half.y};
    case SeatEdge::Top:
        return {(seat.anchor.x - 0.5f) * 2 * half.x, half.y};
    case SeatEdge::Left:
        return {-half.x, (seat.anchor.y - 0.5f) * 2 * half.y};
    case SeatEdge::Right:
        return {half.x, (seat.anchor.y - 0.5f) * 2 * half.y};
    }
    return {0, -half.y};
}

float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    // The nearest point as a fraction of the way from a to b. Clamping makes points beyond an end
    // measure to that end, and the lower bound avoids a division by zero when a and b coincide.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

float AngleBetween(engine::Vec2 u, engine::Vec2 v) {
    const float cosine = glm::dot(glm::normalize(u), glm::normalize(v));
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    // Neither vector may be zero, because it could not be normalized.
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kDegrees;
}

// Collects the buildings and links of one plan. Link needs all buildings added first, and Take
// comes last because it moves the plan out. The layout is held by reference and must outlive the
// planner.
class Planner {
public:
    Planner(const DotWars_MapLayout& layout, engine::Vec2 arena) : layout_(layout), half_(arena * 0.5f) {}

    void Add(engine::Vec2 position, int owner, int dots, int capacity, float production) {
        // Clamping comes before the spacing test, so the test sees where the building would really
        // stand. In an arena narrower than twice the margin the limit becomes 0 and positions fall
        // on the middle line.
        const engine::Vec2 limit = glm::max(half_ - engine::Vec2(kEdgeMargin), engine::Vec2(0));
        position = glm::clamp(position, -limit, limit);
        for (const DotWarsPlannedBuilding& other : plan_.buildings) {
            // The building added earlier keeps its place and the newcomer is dropped, so the order
            // of the Add calls is an order of priority. FitArena reads the count to tell whether
            // the arena is large enough.
            if (glm::length(other.position - position) < layout_.minSpacing - kSpacingTolerance) {
                ++plan_.leftOut;
                return;
            }
        }
        plan_.buildings.push_back({position, owner, dots, capacity, production});
    }

    // Joins near buildings, shortest first: a pair is joined when no building stands in the circle over the two
    // (so far-off pairs do not cross nearer ones), nothing stands on the way, and the new controls keep their angle
    // to the controls each building has already.
    void Link() {
        const auto& b = plan_.buildings;
        std::vector<std::pair<int, int>> candidates;
        for (int i = 0; i < static_cast<int>(b.size()); ++i) {
            // Starting at i + 1 lists each pair once and never a building with itself: 9 buildings
            // give 36 candidates.
            for (int j = i + 1; j < static_cast<int>(b.size()); ++j) {
                candidates.emplace_back(i, j);
            }
        }
        auto length = [&](const std::pair<int, int>& link) {
            return glm::length(b[static_cast<size_t>(link.first)].position -
                               b[static_cast<size_t>(link.second)].position);
        };
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const auto& x, const auto& y) { return length(x) < length(y) - 1e-4f; });
        // Each accepted link narrows the choice for later ones through KeepsAngle, which is why
        // the shortest have to come first.
        for (const auto& link : candidates) {
            if (Joinable(link.first, link.second)) {
                plan_.links.push_back(link);
            }
        }
    }

    DotWarsMapPlan Take() { return std::move(plan_); }

private:
    bool Joinable(int i, int j) const {
        const auto& b = plan_.buildings;
        const engine::Vec2 a = b[static_cast<size_t>(i)].position;
        const engine::Vec2 c = b[static_cast<size_t>(j)].position;
        const engine::Vec2 middle = (a + c) * 0.5f;
        const float radius = glm::length(c - a) * 0.5f;
        for (int k = 0; k < static_cast<int>(b.size()); ++k) {
            if (k == i || k == j) {
                continue;
            }
            const engine::Vec2 p = b[static_cast<size_t>(k)].position;
            // For ends at (0, 0) and (6, 0) the circle has radius 3 around (3, 0): a building at
            // (3, 2) blocks the link and one at (3, 4) does not. One at (-1, 0) lies outside the
            // circle but only 1 from the segment, so the clearance test rejects it.
            if (glm::length(p - middle) < radius - 1e-3f || DistanceToSegment(p, a, c) < kLinkClearance) {
                return false;
            }
        }
        // Each end is tested with the direction in which the link leaves it, hence the opposite
        // signs.
        return KeepsAngle(i, c - a) && KeepsAngle(j, a - c);
    }

    bool KeepsAngle(int at, engine::Vec2 direction) const {
        const auto& b = plan_.buildings;
        for (const auto& [x, y] : plan_.links) {
            if (x != at && y != at) {
                continue;
            }
            // A stored link may name this building first or second; the existing direction has to
            // run from it to the other end.
            const int other = x == at ? y : x;
            const engine::Vec2 existing = b[static_cast<size_t>(other)].position - b[static_cast<size_t>(at)].position;
            if (AngleBetween(existing, direction) < layout_.minControlAngle) {
                return false;
            }
        }
        return true;
    }

    const DotWars_MapLayout& layout_;
    engine::Vec2 half_;
    DotWarsMapPlan plan_;
};

} // namespace

// Homes are added first, then the neutral buildings in front of them, then the shared ones, so
// where space is short a home is kept before a neutral building. The result depends only on the
// arguments and the layout's fields.
DotWarsMapPlan DotWars_MapLayout::Plan(int seatCount, bool portrait, engine::Vec2 arenaSize) const {
    Planner planner(*this, arenaSize);
    const engine::Vec2 half = arenaSize * 0.5f;
    std::vector<Seat> seats;
    for (int i = 0; i < seatCount; ++i) {
        Seat seat;
        if (SeatLayout::TryGetSeat(seatCount, i, seat, portrait)) {
            seats.push_back(seat);
        }
    }
    std::vector<engine::Vec2> homes;
    for (size_t i = 0; i < seats.size(); ++i) {
        homes.push_back(EdgePoint(seats[i], half) + Inward(seats[i].edge) * homeInset);
        // The index among the seats found becomes the owner's player slot.
        planner.Add(homes.back(), static_cast<int>(i), homeDots, homeCapacity, homeProduction);
    }
    // In front of every home its own neutral buildings: two, or one where five or six seats crowd the edges.
    const bool crowded = seats.size() >= 5;
    for (size_t i = 0; i < seats.size(); ++i) {
        const engine::Vec2 in = Inward(seats[i].edge);
        // The inward direction turned by a quarter, along the seat's edge: (0, 1) for a bottom
        // seat gives (-1, 0).
        const engine::Vec2 side(-in.y, in.x);
        const engine::Vec2 front = homes[i] + in * frontDepth;
        if (crowded) {
            // Alone in front of the home it stands straight ahead, a spacing away.
            planner.Add(homes[i] + in * std::max(frontDepth, minSpacing + 0.2f), -1, frontDots, frontCapacity,
                        frontProduction);
        } else {
            planner.Add(front + side * frontSpread, -1, frontDots, frontCapacity, frontProduction);
            planner.Add(front - side * frontSpread, -1, frontDots, frontCapacity, frontProduction);
        }
    }
    if (seats.size() == 2) {
        // Face to face: three shared buildings on the middle line, one in the centre and one to each side.
        const engine::Vec2 in = Inward(seats[0].edge);
        const engine::Vec2 side(-in.y, in.x);
        // The absolute value is needed because side may point in a negative direction. With a
        // half-width of 10 and seats at top and bottom, the outer two stand 6.2 from the centre.
        const float reach = std::abs(glm::dot(side, half)) * 0.62f;
        planner.Add({0, 0}, -1, borderDots, borderCapacity, borderProduction);
        planner.Add(side * reach, -1, borderDots, borderCapacity, borderProduction);
        planner.Add(-side * reach, -1, borderDots, borderCapacity, borderProduction);
    } else if (seats.size() >= 3) {
        engine::Vec2 centroid(0);
        for (const engine::Vec2& home : homes) {
            centroid += home / static_cast<float>(homes.size());
        }
        // Between every two neighbouring seats one shared building, equally far from both homes.
        for (size_t i = 0; i < homes.size(); ++i) {
            const engine::Vec2 a = homes[i];
            // The modulo closes the ring, pairing the last seat with the first.
            const engine::Vec2 b = homes[(i + 1) % homes.size()];
            const engine::Vec2 middle = (a + b) * 0.5f;
            // Perpendicular to the line between the homes, so moving along it keeps both distances
            // equal. For homes at (0, -5) and (5, 0) it is about (-0.71, 0.71), which already
            // points to the centre; the test below flips it when it points the other way.
            engine::Vec2 across = glm::normalize(engine::Vec2(a.y - b.y, b.x - a.x));
            // Towards the centre; from a middle that is the centre already, away from the seats, into the free side.
            const engine::Vec2 wanted = glm::length(middle) > 0.5f ? -middle : middle - centroid;
            if (glm::dot(across, wanted) < 0) {
                across = -across;
            }
            planner.Add(middle + across * borderPull, -1, borderDots, borderCapacity, borderProduction);
        }
    }
    planner.Link();
    return planner.Take();
}

engine::Vec2 DotWars_MapLayout::FitArena(int seatCount, bool portrait, float aspect) const {
    auto arenaFor = [aspect](float side) {
        // The given side is the shorter one: side 10 gives 20 by 10 at aspect 2, and 10 by 20 at
        // aspect 0.5.
        return aspect >= 1.0f ? engine::Vec2(side * aspect, side) : engine::Vec2(side, side / aspect);
    };
    for (float side = shortSide; side < maxShortSide; side += 0.5f) {
        if (Plan(seatCount, portrait, arenaFor(side)).leftOut == 0) {
            return arenaFor(side);
        }
    }
    // At the upper limit the arena is taken without a trial, so Plan may then leave buildings out.
    return arenaFor(maxShortSide);
}

void DotWars_MapLayout::OnStart() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera == nullptr) {
        ThrowMissingPart("Camera");
    }
    auto* framing = camera->GetComponent<ArenaFraming>();
    if (framing == nullptr) {
        ThrowMissingPart("ArenaFraming");
    }
    // The arena takes the shape of what the seats leave free, so that each of its edges is a seat's edge.
    const glm::ivec2 screen = camera->OutputSize();
    const engine::Rect free = SeatLayout::FreeScreenRect(GetWorld(), screen);
    // The lower bound of 1 keeps the ratio positive and finite when the padding uses up the free
    // area.
    const float aspect = std::max(free.w - 2 * framing->padding, 1.0f) / std::max(free.h - 2 * framing->padding, 1.0f);
    const int players = PlayerCountManager::CurrentNumberOfPlayers();
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    // A single person gets the computer as a second seat unless the ledger forbids it; without a
    // ledger it is allowed.
    const bool computer = players == 1 && (ledger == nullptr || ledger->allowBotIfOnlyOnePlayer);
    const int seats = computer ? 2 : players;
    const bool portrait = screen.y > screen.x;
    const engine::Vec2 arena = FitArena(seats, portrait, aspect);
    framing->arenaCenter = engine::Vec3(0, 0, 0);
    framing->arenaSize = arena;
    framing->allowQuarterTurn = false;
    framing->Apply();
    // Planned with the seats, orientation and size used for the fit, so the buildings match the
    // arena just framed.
    Build(Plan(seats, portrait, arena));
}

void DotWars_MapLayout::Build(const DotWarsMapPlan& plan) {
    const engine::Object* building = buildingTemplate.Get();
    const engine::Object* control = controlTemplate.Get();
    // Checked before the first clone, so a missing template leaves no half-built map behind.
    if (building == nullptr || control == nullptr) {
        ThrowMissingPart("buildingTemplate and controlTemplate");
    }
    engine::World& world = GetWorld();
    // Filled in the order of plan.buildings, so that the indices in a link address both lists.
    std::vector<engine::Object*> made;
    for (const DotWarsPlannedBuilding& planned : plan.buildings) {
        engine::Object& clone =
            world.Clone(*building, engine::Vec3(planned.position, 0), engine::Quat(1, 0, 0, 0), &GetTransform());
        if (auto* component = clone.GetComponent<DotWars_Building>()) {
            // The building's OnStart works from the owner, amount and capacity, so they have to be
            // set before it runs.
            component->buildingPlayerID = planned.owner;
            component->currentDotAmount = planned.dots;
            component->maxCapacity = planned.capacity;
            component->productionRate = planned.productionRate;
        }
        made.push_back(&clone);
    }
    for (const auto& [a, b] : plan.links) {
        const engine::Vec2 from = plan.buildings[static_cast<size_t>(a)].position;
        const engine::Vec2 to = plan.buildings[static_cast<size_t>(b)].position;
        const engine::Vec2 along = to - from;
        const float angle = std::atan2(along.y, along.x) * kDegrees;
        // Roads are optional: without a template the links still get their controls.
        if (const engine::Object* road = roadTemplate.Get()) {
            engine::Object& clone = world.Clone(*road, engine::Vec3((from + to) * 0.5f, 0),
                                                engine::QuatFromEuler(engine::Vec3(0, 0, angle)), &GetTransform());
            const engine::Vec3 scale = clone.GetTransform().LocalScale();
            // The x scale is set to the link's length, which fits a template one unit long along
            // its x axis.
            clone.GetTransform().SetLocalScale(engine::Vec3(glm::length(along), scale.y, scale.z));
        }
        // A control on each end, each pointing at the other building.
        const engine::Vec2 unit = glm::normalize(along);
        // Each control becomes a child of the building at its own end, which ties it to the side
        // it belongs to.
        world.Clone(*control, engine::Vec3(from + unit * controlDistance, 0),
                    engine::QuatFromEuler(engine::Vec3(0, 0, angle)), &made[static_cast<size_t>(a)]->GetTransform());
        world.Clone(*control, engine::Vec3(to - unit * controlDistance, 0),
                    engine::QuatFromEuler(engine::Vec3(0, 0, angle + 180)),
                    &made[static_cast<size_t>(b)]->GetTransform());
    }
}

} // namespace game
