#pragma once

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/scene/world_system.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
class Component;
class RectTransform;
} // namespace engine

namespace game {

/// How busy the autoplay driver is.
struct AutoplayOptions {
    float minIdleSeconds = 0.1f;      ///< Shortest pause of a seat control between two presses.
    float maxIdleSeconds = 1.2f;      ///< Longest pause.
    float minHoldSeconds = 0.05f;     ///< Shortest press of a button.
    float maxHoldSeconds = 0.8f;      ///< Longest press of a button.
    float maxStickHoldSeconds = 3.0f; ///< Longest hold of a joystick.
    /// Chance that a hold of a stick that acts on release (an aimed shot) is a pull: the thumb lands on the middle of
    /// the stick, drags it out to one direction and depth, holds it there and lets go from there (aim and shoot);
    /// otherwise it wanders about.
    float stickPullChance = 0.5f;
    float slideChance = 0.15f;       ///< Chance that a button press slides off to another point before it lifts.
    float worldTapsPerSecond = 2.0f; ///< Average taps on objects of the 2D world.
    /// Where objects of the 2D world react to taps (ClickableObject) and the seats have no controls, every seated
    /// player taps them this often.
    float clickableTapsPerSeatPerSecond = 3.0f;
    /// Also tap the scene's other buttons now and then (play, ready, continue); never one that leaves the scene.
    bool pressOtherButtons = true;
    float otherButtonSeconds = 4.0f; ///< Average pause between two taps on other buttons.
    float restartSeconds = 3.0f;     ///< Real seconds between a match's end and the press on Restart.
};

// A demo and test driver that plays any scene like a table of players: every active seat control (button or
// joystick) gets its own finger with random presses, holds and drags, and further fingers tap objects of the 2D world
// and, if allowed, the scene's other buttons. Input goes through the real input system, so the controls' locks,
// handlers and event lists behave as with people. The same seed, scene and frame times give the same game.
// It never leaves the scene: no press lands on a button that loads a scene or quits, and it presses no keys; a few
// seconds after a match ends it presses Restart, so it plays the same game match after match.
class Autoplay : public engine::WorldSystem {
public:
    /// Pointer ids used by the driver's fingers, above any real finger.
    static constexpr int kFirstFingerId = 500;
    /// Pointer ids of one-off taps.
    static constexpr int kFirstTapId = 900;
    static constexpr int kTapIdCount = 16;

    explicit Autoplay(engine::World& world);

    /// Starts (or restarts) driving with a seed.
    void Start(uint32_t seed, AutoplayOptions options = {});
    /// Lifts every finger and stops.
    void Stop();
    bool Running() const { return running_; }
    /// Presses made so far (seat controls, world taps and other buttons), for tests and logs.
    int PressCount() const { return presses_; }

    void OnFrameBegin(engine::World& world) override;
    void OnSceneUnload(engine::World& world) override;
    /// Before the input system, so that the fingers of this frame are seen in this frame.
    int Order() const override { return -1100; }

private:
    struct Finger {
        engine::Ref<engine::Component> control; ///< Seat control it plays; empty for a one-off tap.
        int id = 0;
        bool down = false;
        bool joystick = false;
        bool slides = false;
        bool pulls = false;              ///< A joystick hold that keeps one direction until it lets go.
        engine::Vec2 pullTo{0.0f, 0.0f}; ///< Where a pull holds the stick, as fractions of its rectangle.
        double nextAt = 0.0;             ///< Next press (idle) or release (held).
        double nextMoveAt = 0.0;
        engine::Vec2 position{0.0f, 0.0f};
    };

    float Uniform(float min, float max);
    bool Chance(float probability);
    engine::Vec2 PointIn(const engine::RectTransform& rect, float spread);
    /// The screen point at fractions (u, v) of a rectangle, (0.5, 0.5) being its middle.
    static engine::Vec2 PointAt(const engine::RectTransform& rect, engine::Vec2 fractions);
    int NewFingerId();
    int NewTapId();
    void TrackControls(engine::World& world, double now);
    void DriveFinger(Finger& finger, double now);
    void TapWorld(engine::World& world, double now);
    void TapOtherButton(engine::World& world, double now);
    void RestartAfterGameOver(engine::World& world, double now);
    /// False where a press would reach a button that leaves the scene.
    bool MayPressAt(engine::Vec2 point) const;
    /// A short press and release at a screen point, unless MayPressAt forbids it.
    void Tap(engine::Vec2 point, double now);
    void LiftAll();

    engine::World& world_;
    std::mt19937 random_;
    AutoplayOptions options_;
    std::vector<Finger> fingers_;
    std::vector<Finger> taps_;
    double nextWorldTapAt_ = 0.0;
    double nextButtonTapAt_ = 0.0;
    double restartAt_ = -1.0; ///< When to press Restart; negative while no match has ended.
    int nextFingerId_ = kFirstFingerId;
    int nextTapId_ = 0;
    int presses_ = 0;
    bool running_ = false;
};

/// Puts a copy of the player's choices (player count, sound and music switches, ads) in memory in place of the
/// settings store, so that nothing a demo run presses or is given on the command line is stored.
void PlayOnACopyOfTheSettings();

} // namespace game
