#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/graphics/gradient.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/field_codec.h"

namespace engine {

/// Where new particles start and which way they fly.
enum class ParticleShape {
    Circle, ///< Anywhere inside a disc of radius in the object's xy plane, flying outwards from its centre.
    Cone,   ///< From a disc of radius, flying along the object's +y spread by up to angle / 2 either side.
};

/// A number of particles emitted at a time within each cycle of the system.
struct ParticleBurst {
    float time = 0.0f; ///< Seconds after the cycle starts.
    int count = 10;    ///< Particles emitted.
};

/// A burst is written as {"time": seconds, "count": n}.
template <> struct FieldCodec<ParticleBurst> {
    static bool Read(const Json& value, ParticleBurst& out, LoadContext& ctx);
    static void Remap(ParticleBurst&, const RefRemap&) {}
};

/// Emits and simulates particles in world space in scaled time and draws them as discs (or a picture). A cycle lasts
/// duration seconds; looping systems start the next cycle, others stop emitting at its end and stop once the last
/// particle has died. Random draws come from the shared engine::Random.
class ParticleSystem : public Renderer {
public:
    float duration = 5.0f;                     ///< Seconds per cycle, > 0.
    bool looping = true;                       ///< Start the next cycle when one ends.
    bool playOnAwake = true;                   ///< Start playing when enabled for the first time.
    float startLifetime = 2.0f;                ///< Seconds a particle lives.
    float startSpeed = 3.0f;                   ///< World units per second at birth.
    float startSize = 0.3f;                    ///< Diameter at birth in world units.
    float gravityModifier = 0.0f;              ///< Multiplies world gravity (0, -9.81, 0).
    int maxParticles = 1000;                   ///< Emission pauses while this many are alive.
    float rateOverTime = 10.0f;                ///< Particles per second while emitting.
    std::vector<ParticleBurst> bursts;         ///< Extra particles at set times of each cycle.
    ParticleShape shape = ParticleShape::Cone; ///< Where particles start and which way they fly.
    float radius = 0.1f;                       ///< Radius of the emitting disc in world units.
    float angle = 25.0f;                       ///< Full spread of the cone in degrees.
    MinMaxGradient startColor;                 ///< Colour at birth; gradient modes are evaluated over the cycle.
    bool colorOverLifetimeEnabled = false;     ///< Multiply by colorOverLifetime at the particle's age over lifetime.
    Gradient colorOverLifetime;                ///< Colour factor over a particle's life.
    bool sizeOverLifetimeEnabled = false;      ///< Blend the size towards endSizeMultiplier over the particle's life.
    float endSizeMultiplier = 0.0f;            ///< Size factor at the end of a particle's life.
    SpriteAsset sprite;                        ///< Picture of each particle; none draws discs.
    bool additive = false;                     ///< Add colours (glows) instead of blending.

    /// Registers for drawing and, the first time, plays when playOnAwake.
    void OnEnable() override;
    /// Simulates the frame's scaled time.
    void OnUpdate() override;

    /// Starts emitting; a system that is not emitting starts a fresh cycle.
    void Play();
    /// Stops emitting; living particles fly on unless clear is true.
    void Stop(bool clear = false);
    /// Removes every living particle.
    void Clear();
    /// Emits count particles now.
    void Emit(int count);
    /// Advances the simulation by seconds (what OnUpdate does with the frame's scaled time).
    void Simulate(float seconds);
    /// True from Play until it stopped: by Stop, or by the end of a non-looping cycle and of its last particle.
    bool IsPlaying() const { return playing_; }
    /// True when not playing.
    bool IsStopped() const { return !playing_; }
    /// True while emitting.
    bool IsEmitting() const { return emitting_; }
    /// True while playing or while particles are alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Number of living particles.
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float Time() const { return cycleTime_; }

    /// A living particle, for tests and tools.
    struct Particle {
        Vec3 position{0.0f};   ///< World position.
        Vec3 velocity{0.0f};   ///< World units per second.
        float age = 0.0f;      ///< Seconds since birth.
        float lifetime = 1.0f; ///< Seconds it lives.
        float size = 0.1f;     ///< Diameter at birth.
        Color color;           ///< Colour at birth.
    };
    /// The living particles.
    const std::vector<Particle>& Particles() const { return particles_; }

    /// The emitter's position.
    Vec3 SortingPoint() const override;
    /// Draws every living particle as a disc or the picture.
    void Draw(RenderContext& context) override;

private:
    void EmitOne();

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool awoken_ = false;
};

} // namespace engine
