#include "input/autoplay.h"

#include "core/win_condition_manager.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "input/clickable_object.h"
#include "input/player_joystick_control_handler.h"
#include "input/seat_layout.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"
#include "platform/services.h"
#include "platform/settings_store.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <variant>

namespace game {

namespace {

// Presses land inside the middle of a control; joystick drags reach a little beyond its edge, as thumbs do.
constexpr float kPressSpread = 0.7f;
constexpr float kStickDragSpread = 1.3f;

bool IsSeatControl(const engine::Object& object) {
    return object.GetComponent<UIPlayerControButton>() != nullptr ||
           object.GetComponent<UIPlayerControlJoystick>() != nullptr;
}

// Every operation that takes the players out of the scene they are in: a load by name, by index or at random, and
// quitting. The driver plays one game, so it never presses a button bound to one of them.
bool LeavesTheScene(const engine::EventList::Binding& binding) {
    const engine::Component* target = binding.target.Get();
    if (target == nullptr || binding.operation == nullptr) {
        return false;
    }
    struct Exit {
        const char* component;
        const char* operation; ///< null: every operation of the component
    };
    static constexpr Exit kExits[] = {
        {"LoadLevel", nullptr},       {"LevelManager", "LoadLevel"}, {"LoadRandomLevel", nullptr},
        {"QuitApplication", nullptr}, {"WaitAndLoadLevel", nullptr}, {"ShowAdBetweenMatches", "LoadLevelAfterAd"},
    };
    return std::any_of(std::begin(kExits), std::end(kExits), [&](const Exit& exit) {
        return target->TypeName() == exit.component &&
               (exit.operation == nullptr || binding.operation->name == exit.operation);
    });
}

bool AnyBinding(const engine::Button& button, bool (*test)(const engine::EventList::Binding&)) {
    const auto& bindings = button.onClick.Bindings();
    return std::any_of(bindings.begin(), bindings.end(), test);
}

bool Calls(const engine::EventList::Binding& binding, std::string_view component, std::string_view operation) {
    const engine::Component* target = binding.target.Get();
    return target != nullptr && binding.operation != nullptr && target->TypeName() == component &&
           binding.operation->name == operation;
}

// Restart, also when it first shows the ad between matches.
bool Restarts(const engine::EventList::Binding& binding) {
    return Calls(binding, "RestartLevel", "RestartNow") || Calls(binding, "ShowAdBetweenMatches", "RestartAfterAd");
}

// The close control of a full-screen ad, which a player presses as soon as it shows.
bool ClosesAnAd(const engine::EventList::Binding& binding) {
    return Calls(binding, "SimulatedAdScreen", "CloseAd");
}

// Colliders of objects a tap would click (only objects with a ClickableObject react to the touch picking)
// whose centre shows on the screen: what players in a tapping game aim at.
std::vector<engine::Collider2D*> ClickableOnScreen(const std::vector<engine::Collider2D*>& colliders,
                                                   const engine::Camera& camera, engine::Vec2 screen) {
    std::vector<engine::Collider2D*> clickable;
    for (engine::Collider2D* collider : colliders) {
        if (collider->GetObject().GetComponent<ClickableObject>() == nullptr) {
            continue;
        }
        const engine::Vec3 onScreen = camera.WorldToScreenPoint(collider->GetBounds().center);
        if (onScreen.x >= 0 && onScreen.y >= 0 && onScreen.x < screen.x && onScreen.y < screen.y) {
            clickable.push_back(collider);
        }
    }
    return clickable;
}

// The button that a press on an object reaches: the object's own or the nearest one above it.
const engine::Button* ButtonAt(engine::Object* hit) {
    for (engine::Transform* at = hit != nullptr ? &hit->GetTransform() : nullptr; at != nullptr; at = at->Parent()) {
        if (const auto* button = at->GetObject().GetComponent<engine::Button>()) {
            return button;
        }
    }
    return nullptr;
}

// A stick whose player acts when he lets go (an aimed shot): those are pulled and released; sticks that steer are
// held and moved.
bool ActsOnRelease(const engine::Component& control) {
    const auto* joystick = dynamic_cast<const UIPlayerControlJoystick*>(&control);
    const PlayerJoystickControlHandler* handler = joystick != nullptr ? joystick->myControlHandler.Get() : nullptr;
    return handler != nullptr && !handler->releaseEvents.Empty();
}

} // namespace

void PlayOnACopyOfTheSettings() {
    const platform::SettingsStore& stored = platform::Settings();
    std::unique_ptr<platform::SettingsStore> copy = platform::SettingsStore::InMemory();
    for (const char* key : {"PlayerCount", "SoundOn", "MusicOn", "Ads"}) {
        if (stored.HasKey(key)) {
            copy->SetInt(key, stored.GetInt(key));
        }
    }
    platform::Services::Install(std::move(copy));
}

Autoplay::Autoplay(engine::World& world) : world_(world) {}

void Autoplay::Start(uint32_t seed, AutoplayOptions options) {
    LiftAll();
    random_.seed(seed);
    options_ = options;
    running_ = true;
    presses_ = 0;
    const double now = world_.GetTime().unscaledTime;
    nextWorldTapAt_ = now + Uniform(0.0f, 1.0f);
    nextButtonTapAt_ = now + Uniform(0.5f, options_.otherButtonSeconds);
    restartAt_ = -1.0;
}

void Autoplay::Stop() {
    LiftAll();
    running_ = false;
}

float Autoplay::Uniform(float min, float max) {
    if (max <= min) {
        return min;
    }
    return std::uniform_real_distribution<float>(min, max)(random_);
}

bool Autoplay::Chance(float probability) {
    return Uniform(0.0f, 1.0f) < probability;
}

engine::Vec2 Autoplay::PointIn(const engine::RectTransform& rect, float spread) {
    const float u = 0.5f + (Uniform(0.0f, 1.0f) - 0.5f) * spread;
    const float v = 0.5f + (Uniform(0.0f, 1.0f) - 0.5f) * spread;
    return PointAt(rect, engine::Vec2(u, v));
}

engine::Vec2 Autoplay::PointAt(const engine::RectTransform& rect, engine::Vec2 fractions) {
    engine::Vec2 corners[4];
    rect.GetWorldCorners(corners);
    return corners[0] + (corners[3] - corners[0]) * fractions.x + (corners[1] - corners[0]) * fractions.y;
}

int Autoplay::NewFingerId() {
    return nextFingerId_++;
}

int Autoplay::NewTapId() {
    // One-off taps cycle through a small range so that the event system does not collect a state per tap forever.
    nextTapId_ = (nextTapId_ + 1) % kTapIdCount;
    return kFirstTapId + nextTapId_;
}

void Autoplay::OnFrameBegin(engine::World& world) {
    if (!running_) {
        return;
    }
    const double now = world.GetTime().unscaledTime;
    TrackControls(world, now);
    for (Finger& finger : fingers_) {
        DriveFinger(finger, now);
    }
    auto& input = world.GetSystem<engine::InputSystem>();
    for (Finger& tap : taps_) {
        if (tap.nextAt <= now) {
            input.InjectPointerUp(tap.id, tap.position.x, tap.position.y);
            tap.down = false;
        }
    }
    std::erase_if(taps_, [](const Finger& tap) { return !tap.down; });
    TapWorld(world, now);
    if (options_.pressOtherButtons) {
        TapOtherButton(world, now);
    }
    RestartAfterGameOver(world, now);
}

void Autoplay::TrackControls(engine::World& world, double now) {
    auto& input = world.GetSystem<engine::InputSystem>();
    // A control that went away lifts its finger where it was.
    for (Finger& finger : fingers_) {
        const engine::Component* control = finger.control.Get();
        if ((control == nullptr || !control->IsActiveAndEnabled()) && finger.down) {
            input.InjectPointerUp(finger.id, finger.position.x, finger.position.y);
            finger.down = false;
        }
    }
    std::erase_if(fingers_, [](const Finger& finger) {
        const engine::Component* control = finger.control.Get();
        return control == nullptr || !control->IsActiveAndEnabled();
    });
    auto track = [&](engine::Component* control, bool joystick) {
        const bool known = std::any_of(fingers_.begin(), fingers_.end(),
                                       [control](const Finger& finger) { return finger.control.Get() == control; });
        if (known) {
            return;
        }
        Finger finger;
        finger.control = engine::Ref<engine::Component>(control);
        finger.id = NewFingerId();
        finger.joystick = joystick;
        finger.nextAt = now + Uniform(0.0f, options_.maxIdleSeconds);
        fingers_.push_back(finger);
    };
    for (UIPlayerControButton* button : world.FindAll<UIPlayerControButton>()) {
        track(button, false);
    }
    for (UIPlayerControlJoystick* joystick : world.FindAll<UIPlayerControlJoystick>()) {
        track(joystick, true);
    }
}

void Autoplay::DriveFinger(Finger& finger, double now) {
    const engine::Component* control = finger.control.Get();
    const auto* rect = control != nullptr ? control->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    auto& input = world_.GetSystem<engine::InputSystem>();
    if (!finger.down) {
        if (now < finger.nextAt) {
            return;
        }
        finger.pulls = finger.joystick && ActsOnRelease(*control) && Chance(options_.stickPullChance);
        if (finger.pulls) {
            // A pull starts with the thumb on the middle, so the stick is first at rest, then drawn out.
            const float angle = Uniform(0.0f, 6.2831853f);
            const float depth = Uniform(0.2f, 0.5f * kStickDragSpread);
            finger.pullTo = engine::Vec2(0.5f + depth * std::cos(angle), 0.5f + depth * std::sin(angle));
            finger.position = PointAt(*rect, engine::Vec2(0.5f, 0.5f));
        } else {
            finger.position = PointIn(*rect, kPressSpread);
        }
        if (!MayPressAt(finger.position)) {
            // Something that leads out of the scene lies over the control (a panel); try again later.
            finger.nextAt = now + Uniform(options_.minIdleSeconds, options_.maxIdleSeconds);
            return;
        }
        input.InjectPointerDown(finger.id, finger.position.x, finger.position.y);
        ++presses_;
        finger.down = true;
        finger.slides = !finger.joystick && Chance(options_.slideChance);
        const float hold = finger.joystick ? Uniform(options_.minHoldSeconds, options_.maxStickHoldSeconds)
                                           : Uniform(options_.minHoldSeconds, options_.maxHoldSeconds);
        finger.nextAt = now + hold;
        finger.nextMoveAt = now + Uniform(0.05f, 0.3f);
        return;
    }
    if (now >= finger.nextAt) {
        input.InjectPointerUp(finger.id, finger.position.x, finger.position.y);
        finger.down = false;
        finger.nextAt = now + Uniform(options_.minIdleSeconds, options_.maxIdleSeconds);
        return;
    }
    if (now < finger.nextMoveAt) {
        return;
    }
    if (finger.pulls) {
        // The thumb follows the stick if it moves (a seat turning) but keeps its direction and depth.
        finger.position = PointAt(*rect, finger.pullTo);
        finger.nextMoveAt = now + Uniform(0.05f, 0.3f);
        input.InjectPointerMove(finger.id, finger.position.x, finger.position.y);
    } else if (finger.joystick) {
        finger.position = PointIn(*rect, kStickDragSpread);
        finger.nextMoveAt = now + Uniform(0.05f, 0.3f);
        input.InjectPointerMove(finger.id, finger.position.x, finger.position.y);
    } else if (finger.slides) {
        // Sliding off the button is how a thumb slips onto a neighbour: exit here, enter there.
        const engine::Vec2 screen = input.OutputSize();
        finger.position = engine::Vec2(Uniform(0.0f, screen.x), Uniform(0.0f, screen.y));
        finger.slides = false;
        input.InjectPointerMove(finger.id, finger.position.x, finger.position.y);
    }
}

void Autoplay::TapWorld(engine::World& world, double now) {
    if (now < nextWorldTapAt_ || options_.worldTapsPerSecond <= 0.0f) {
        return;
    }
    const engine::Camera* camera = engine::Camera::Main(world);
    const engine::Vec2 screen = world.GetSystem<engine::InputSystem>().OutputSize();
    std::vector<engine::Collider2D*> colliders = world.FindAll<engine::Collider2D>();
    // Where some objects on screen react to taps, tap those: a tap anywhere else does nothing. Where the seats have
    // no controls of their own, the field is the game's control, so every seat taps, as every player would.
    float tapsPerSecond = options_.worldTapsPerSecond;
    std::vector<engine::Collider2D*> clickable;
    if (camera != nullptr) {
        clickable = ClickableOnScreen(colliders, *camera, screen);
    }
    if (!clickable.empty()) {
        colliders = std::move(clickable);
        if (fingers_.empty()) {
            const std::vector<SeatLayout*> seats = world.FindAll<SeatLayout>();
            const auto seated =
                std::count_if(seats.begin(), seats.end(), [](const SeatLayout* s) { return s->Placed(); });
            tapsPerSecond =
                options_.clickableTapsPerSeatPerSecond * static_cast<float>(std::max<std::ptrdiff_t>(seated, 1));
        }
    }
    if (tapsPerSecond <= 0.0f) {
        return;
    }
    nextWorldTapAt_ = now + Uniform(0.2f, 1.8f) / tapsPerSecond;
    engine::Vec2 point;
    if (camera != nullptr && !colliders.empty()) {
        const size_t pick = std::uniform_int_distribution<size_t>(0, colliders.size() - 1)(random_);
        const engine::Vec3 centre = colliders[pick]->GetBounds().center;
        const engine::Vec3 onScreen = camera->WorldToScreenPoint(centre);
        point = engine::Vec2(onScreen.x, onScreen.y);
    } else {
        point = engine::Vec2(Uniform(0.0f, screen.x), Uniform(0.0f, screen.y));
    }
    Tap(point, now);
}

void Autoplay::TapOtherButton(engine::World& world, double now) {
    if (now < nextButtonTapAt_) {
        return;
    }
    nextButtonTapAt_ = now + Uniform(0.5f, 2.0f * options_.otherButtonSeconds);
    std::vector<engine::Button*> buttons;
    for (engine::Button* button : world.FindAll<engine::Button>()) {
        // Restart is pressed on purpose once a match is over, never in the middle of one.
        if (button->IsInteractable() && button->IsActiveAndEnabled() && !IsSeatControl(button->GetObject()) &&
            !AnyBinding(*button, LeavesTheScene) && !AnyBinding(*button, Restarts)) {
            buttons.push_back(button);
        }
    }
    if (buttons.empty()) {
        return;
    }
    const size_t pick = std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_);
    if (const auto* rect = buttons[pick]->GetComponent<engine::RectTransform>()) {
        Tap(PointIn(*rect, kPressSpread), now);
    }
}

void Autoplay::RestartAfterGameOver(engine::World& world, double now) {
    const WinConditionManager* judge = WinConditionManager::Instance.Get();
    if (judge == nullptr || !judge->GameEnded()) {
        restartAt_ = -1.0;
        return;
    }
    if (restartAt_ < 0.0) {
        // Long enough to read the result, as players would.
        restartAt_ = now + options_.restartSeconds;
        return;
    }
    if (now < restartAt_) {
        return;
    }
    // Pressed again later if the first press found the panel still opening, or an ad came first.
    restartAt_ = now + options_.restartSeconds;
    const std::vector<engine::Button*> buttons = world.FindAll<engine::Button>();
    for (auto* wanted : {&ClosesAnAd, &Restarts}) {
        for (engine::Button* button : buttons) {
            if (!button->IsInteractable() || !AnyBinding(*button, *wanted)) {
                continue;
            }
            if (const auto* rect = button->GetComponent<engine::RectTransform>()) {
                Tap(PointIn(*rect, kPressSpread), now);
                return;
            }
        }
    }
}

bool Autoplay::MayPressAt(engine::Vec2 point) const {
    const engine::Button* button = ButtonAt(world_.GetSystem<engine::UiSystem>().Raycast(point));
    return button == nullptr || !AnyBinding(*button, LeavesTheScene);
}

void Autoplay::Tap(engine::Vec2 point, double now) {
    if (!MayPressAt(point)) {
        return;
    }
    Finger tap;
    tap.id = NewTapId();
    tap.position = point;
    tap.down = true;
    tap.nextAt = now + Uniform(0.02f, 0.15f);
    world_.GetSystem<engine::InputSystem>().InjectPointerDown(tap.id, tap.position.x, tap.position.y);
    ++presses_;
    taps_.push_back(tap);
}

void Autoplay::LiftAll() {
    auto& input = world_.GetSystem<engine::InputSystem>();
    for (const Finger& finger : fingers_) {
        if (finger.down) {
            input.InjectPointerUp(finger.id, finger.position.x, finger.position.y);
        }
    }
    for (const Finger& tap : taps_) {
        input.InjectPointerUp(tap.id, tap.position.x, tap.position.y);
    }
    fingers_.clear();
    taps_.clear();
}

void Autoplay::OnSceneUnload(engine::World&) {
    LiftAll();
    nextFingerId_ = kFirstFingerId;
}

} // namespace game
