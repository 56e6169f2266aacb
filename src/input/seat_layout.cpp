#include "input/seat_layout.h"

#include "core/image_color_by_id.h"
#include "core/player_count_manager.h"
#include "core/score_manager.h"
#include "core/score_text.h"
#include "core/ui_apply_player_color.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

constexpr Seat kBottom{{0.5f, 0.0f}, SeatEdge::Bottom, 0.0f};
constexpr Seat kTop{{0.5f, 1.0f}, SeatEdge::Top, 180.0f};
constexpr Seat kLeft{{0.0f, 0.5f}, SeatEdge::Left, 270.0f};
constexpr Seat kRight{{1.0f, 0.5f}, SeatEdge::Right, 90.0f};
constexpr Seat kBottomLeft{{0.25f, 0.0f}, SeatEdge::Bottom, 0.0f};
constexpr Seat kBottomRight{{0.75f, 0.0f}, SeatEdge::Bottom, 0.0f};
constexpr Seat kTopLeft{{0.25f, 1.0f}, SeatEdge::Top, 180.0f};
constexpr Seat kTopRight{{0.75f, 1.0f}, SeatEdge::Top, 180.0f};

// Seats go counter-clockwise around the device from the first player's place at the bottom, so that neighbours at
// the table are neighbours in player order; from five players the long edges hold two seats each. Two players sit
// face to face at the short edges, which leaves the field the long way of the screen: on a wide screen that is left
// and right (kLandscapePair), on a tall one bottom and top.
constexpr std::array<std::array<Seat, 6>, 6> kSeats{{
    {kBottom},
    {kBottom, kTop},
    {kBottom, kRight, kTop},
    {kBottom, kRight, kTop, kLeft},
    {kBottomLeft, kBottomRight, kRight, kTop, kLeft},
    {kBottomLeft, kBottomRight, kRight, kTopRight, kTopLeft, kLeft},
}};

constexpr std::array<Seat, 2> kLandscapePair{kLeft, kRight};

engine::Vec2 Inward(SeatEdge edge) {
    switch (edge) {
    case SeatEdge::Bottom:
        return {0.0f, 1.0f};
    case SeatEdge::Right:
        return {-1.0f, 0.0f};
    case SeatEdge::Top:
        return {0.0f, -1.0f};
    case SeatEdge::Left:
        return {1.0f, 0.0f};
    }
    return {0.0f, 1.0f};
}

} // namespace

bool SeatLayout::TryGetSeat(int numberOfPlayers, int seatIndex, Seat& out, bool portrait) {
    if (numberOfPlayers < 1 || numberOfPlayers > 6 || seatIndex < 0 || seatIndex >= numberOfPlayers) {
        return false;
    }
    if (numberOfPlayers == 2 && !portrait) {
        out = kLandscapePair[static_cast<size_t>(seatIndex)];
        return true;
    }
    out = kSeats[static_cast<size_t>(numberOfPlayers - 1)][static_cast<size_t>(seatIndex)];
    return true;
}

void SeatLayout::OnCreate() {
    if (!handIDToControls) {
        return;
    }
    for (auto* button : GetObject().GetComponentsInChildren<UIPlayerControButton>(true)) {
        button->playerID = playerID;
    }
    for (auto* joystick : GetObject().GetComponentsInChildren<UIPlayerControlJoystick>(true)) {
        joystick->playerID = playerID;
    }
    for (auto* tint : GetObject().GetComponentsInChildren<UIApplyPlayerColor>(true)) {
        tint->myPlayerID = playerID;
    }
    for (auto* tint : GetObject().GetComponentsInChildren<ImageColorByID>(true)) {
        tint->playerID = playerID;
    }
    for (auto* counter : GetObject().GetComponentsInChildren<ScoreText>(true)) {
        counter->playerID = playerID;
    }
}

void SeatLayout::OnStart() {
    const int players = PlayerCountManager::CurrentNumberOfPlayers();
    // The computer opponent of a one-person match has no controls, but his counter sits where a second player
    // would.
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    const bool botSeat = players == 1 && playerID == 1 && ledger != nullptr && ledger->allowBotIfOnlyOnePlayer;
    if (ApplySeat(botSeat ? 2 : players)) {
        return;
    }
    // A seat nobody sits at shows no counter either.
    for (auto* counter : GetObject().GetComponentsInChildren<ScoreText>(true)) {
        counter->GetObject().SetActive(false);
    }
}

bool SeatLayout::ApplySeat(int numberOfPlayers) {
    Seat seat;
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::Vec2 canvas = rect != nullptr ? rect->ParentSize() : engine::Vec2(0.0f);
    if (rect == nullptr || !TryGetSeat(numberOfPlayers, playerID, seat, canvas.y > canvas.x)) {
        return false;
    }
    rect->anchorMin = seat.anchor;
    rect->anchorMax = seat.anchor;
    rect->pivot = engine::Vec2(0.5f, 0.0f);
    rect->anchoredPosition = Inward(seat.edge) * margin;
    GetTransform().SetLocalRotation(engine::QuatFromEuler(engine::Vec3(0.0f, 0.0f, seat.rotation)));
    edge_ = seat.edge;
    placed_ = true;
    return true;
}

float SeatLayout::DepthOnScreen(glm::ivec2 screen) const {
    float depth = 0.0f;
    // What the player sees and touches: the seat's own rectangle is only a frame for it.
    for (const auto* graphic : GetObject().GetComponentsInChildren<engine::Graphic>(false)) {
        const auto* rect = graphic->GetComponent<engine::RectTransform>();
        if (rect == nullptr || !graphic->Enabled()) {
            continue;
        }
        const engine::Rect bounds = rect->ScreenBounds();
        switch (edge_) {
        case SeatEdge::Bottom:
            depth = std::max(depth, static_cast<float>(screen.y) - bounds.y);
            break;
        case SeatEdge::Top:
            depth = std::max(depth, bounds.y + bounds.h);
            break;
        case SeatEdge::Left:
            depth = std::max(depth, bounds.x + bounds.w);
            break;
        case SeatEdge::Right:
            depth = std::max(depth, static_cast<float>(screen.x) - bounds.x);
            break;
        }
    }
    return depth;
}

engine::Rect SeatLayout::FreeScreenRect(const engine::World& world, glm::ivec2 screen) {
    std::array<float, 4> inset{}; // indexed by SeatEdge
    for (const SeatLayout* seat : world.FindAll<SeatLayout>()) {
        if (!seat->Placed()) {
            continue;
        }
        const auto edge = static_cast<size_t>(seat->Edge());
        inset[edge] = std::max(inset[edge], seat->DepthOnScreen(screen));
    }
    const auto width = static_cast<float>(screen.x);
    const auto height = static_cast<float>(screen.y);
    const float left = std::min(inset[static_cast<size_t>(SeatEdge::Left)], width * 0.45f);
    const float right = std::min(inset[static_cast<size_t>(SeatEdge::Right)], width * 0.45f);
    const float top = std::min(inset[static_cast<size_t>(SeatEdge::Top)], height * 0.45f);
    const float bottom = std::min(inset[static_cast<size_t>(SeatEdge::Bottom)], height * 0.45f);
    return engine::Rect{left, top, width - left - right, height - top - bottom};
}

} // namespace game
