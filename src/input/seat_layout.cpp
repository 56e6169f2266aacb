#include "input/seat_layout.h"

#include "core/image_color_by_id.h"
#include "core/player_count_manager.h"
#include "core/ui_apply_player_color.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"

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
// the table are neighbours in player order; from five players the long edges hold two seats each.
constexpr std::array<std::array<Seat, 6>, 6> kSeats{{
    {kBottom},
    {kBottom, kTop},
    {kBottom, kRight, kTop},
    {kBottom, kRight, kTop, kLeft},
    {kBottomLeft, kBottomRight, kRight, kTop, kLeft},
    {kBottomLeft, kBottomRight, kRight, kTopRight, kTopLeft, kLeft},
}};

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

bool SeatLayout::TryGetSeat(int numberOfPlayers, int seatIndex, Seat& out) {
    if (numberOfPlayers < 1 || numberOfPlayers > 6 || seatIndex < 0 || seatIndex >= numberOfPlayers) {
        return false;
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
}

void SeatLayout::OnStart() {
    ApplySeat(PlayerCountManager::CurrentNumberOfPlayers());
}

bool SeatLayout::ApplySeat(int numberOfPlayers) {
    Seat seat;
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr || !TryGetSeat(numberOfPlayers, playerID, seat)) {
        return false;
    }
    rect->anchorMin = seat.anchor;
    rect->anchorMax = seat.anchor;
    rect->pivot = engine::Vec2(0.5f, 0.0f);
    rect->anchoredPosition = Inward(seat.edge) * margin;
    GetTransform().SetLocalRotation(engine::QuatFromEuler(engine::Vec3(0.0f, 0.0f, seat.rotation)));
    return true;
}

} // namespace game
