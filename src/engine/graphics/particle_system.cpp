/*
 * Runs a particle emitter from its clock to its pixels. OnUpdate feeds scaled time to Simulate,
 * which first ages, moves and removes the living particles, then walks the cycle clock and has
 * Emit add new ones through EmitOne. Particles are stored in world space, so moving the emitter
 * later leaves them where they are. Two flags share the state: emitting_ drives the cycle, while
 * playing_ outlasts it until the last particle has died. Draw only reads the particles, working
 * out fading and shrinking from age each frame.
 */
#include "engine/graphics/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/graphics/camera.h"
#include "engine/render/renderer2d.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine {

bool FieldCodec<ParticleBurst>::Read(const Json& value, ParticleBurst& out, LoadContext& ctx) {
    if (!value.is_object()) {
        ctx.Error("expected a burst {\"time\": seconds, \"count\": n}, found " + JsonTypeName(value));
        return false;
    }
    bool ok = true;
    if (auto time = value.find("time"); time != value.end()) {
        ctx.Push("time");
        ok = FieldCodec<float>::Read(*time, out.time, ctx) && ok;
        ctx.Pop();
    }
    if (auto count = value.find("count"); count != value.end()) {
        ctx.Push("count");
        // Read stands left of && so that count is still parsed after a bad time. A missing key is
        // no error and leaves the value already in out.
        ok = FieldCodec<int>::Read(*count, out.count, ctx) && ok;
        ctx.Pop();
    }
    return ok;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Only the first enabling may start playback; enabling the object again later neither restarts
    // nor resumes it.
    if (!awoken_) {
        awoken_ = true;
        if (playOnAwake) {
            Play();
        }
    }
}

void ParticleSystem::OnUpdate() {
    Simulate(GetTime().deltaTime);
}

void ParticleSystem::Play() {
    // Calling this while emitting leaves the clock alone. A system whose last particles are still
    // flying is no longer emitting, so it does start afresh.
    if (!emitting_) {
        cycleTime_ = 0.0f;
        emitDebt_ = 0.0f;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // The limit is tested before each particle, and the ones that do not fit are dropped, not
    // saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    Vec3 localPosition(0.0f);
    Vec3 localDirection(0.0f, 1.0f, 0.0f);
    const float azimuth = Random::Range(0.0f, 6.2831853f);
    // The square root spreads particles evenly over the disc's area: a draw of 0.25 lands at half
    // the radius, the circle that holds a quarter of the area.
    const float distance = radius * std::sqrt(Random::Value());
    if (shape == ParticleShape::Circle) {
        localPosition = {distance * std::cos(azimuth), distance * std::sin(azimuth), 0.0f};
        localDirection = {std::cos(azimuth), std::sin(azimuth), 0.0f};
    } else {
        localPosition = {distance * std::cos(azimuth), 0.0f, distance * std::sin(azimuth)};
        // The angle is the full spread, so 25 degrees tilts a particle at most 12.5 degrees away
        // from +y.
        const float polar = glm::radians(Random::Range(0.0f, std::max(0.0f, angle) * 0.5f));
        const float turn = Random::Range(0.0f, 6.2831853f);
        localDirection = {std::sin(polar) * std::cos(turn), std::cos(polar), std::sin(polar) * std::sin(turn)};
    }
    const Transform& transform = GetTransform();
    Particle particle;
    particle.position = transform.TransformPoint(localPosition);
    particle.velocity = glm::normalize(transform.Rotation() * localDirection) * startSpeed;
    // Draw divides by the lifetime, so it must stay above zero.
    particle.lifetime = std::max(1e-3f, startLifetime);
    particle.size = startSize;
    const float cycle = duration > 0.0f ? cycleTime_ / duration : 0.0f;
    const bool needsRandom =
        startColor.mode == MinMaxGradientMode::TwoColors || startColor.mode == MinMaxGradientMode::TwoGradients;
    particle.color = startColor.Evaluate(cycle, needsRandom ? Random::Value() : 0.0f);
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    const Vec3 gravity = Vec3(0.0f, -9.81f, 0.0f) * gravityModifier;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Dead particles go before emission to make room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const float cycleLength = std::max(1e-3f, duration);
    float remaining = seconds;
    // A long step is split at cycle ends: at 4.9 of 5 seconds, a step of 0.3 runs 0.1 to the end
    // and 0.2 into the next cycle.
    while (emitting_ && remaining > 0.0f) {
        const float step = std::min(remaining, cycleLength - cycleTime_);
        const float from = cycleTime_;
        const float to = cycleTime_ + step;
        for (const ParticleBurst& burst : bursts) {
            // The window includes its start but not its end, so a burst on the border of two steps
            // fires once. The cycle's last step includes its end too, or a burst at exactly
            // duration would be lost.
            if (burst.time >= from && (burst.time < to || (to >= cycleLength && burst.time <= to))) {
                Emit(burst.count);
            }
        }
        // Fractions carry over: at 10 per second, steps of 0.016 add 0.16 each, so the seventh
        // reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += std::max(0.0f, rateOverTime) * step;
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        cycleTime_ = to;
        remaining -= step;
        if (cycleTime_ >= cycleLength) {
            if (looping) {
                cycleTime_ = 0.0f;
            } else {
                emitting_ = false;
                cycleTime_ = cycleLength;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

Vec3 ParticleSystem::SortingPoint() const {
    return GetTransform().Position();
}

void ParticleSystem::Draw(RenderContext& context) {
    if (particles_.empty()) {
        return;
    }
    if (additive) {
        // Not reset here: RenderSystem sets alpha blending again after each Draw.
        context.renderer.SetBlendMode(BlendMode::Additive);
    }
    std::shared_ptr<Texture> texture;
    const float ppu = context.view.pixelsPerUnit;
    if (!sprite.Empty()) {
        texture = context.textures.GetSized(sprite.path, static_cast<int>(std::ceil(startSize * ppu)));
    }
    for (const Particle& p : particles_) {
        const float life = p.age / p.lifetime;
        Color color = p.color;
        if (colorOverLifetimeEnabled) {
            color = color * colorOverLifetime.Evaluate(life);
        }
        float diameter = p.size;
        if (sizeOverLifetimeEnabled) {
            diameter *= 1.0f + (endSizeMultiplier - 1.0f) * life;
        }
        const float pixels = diameter * ppu;
        if (pixels < 0.5f || color.a <= 0.0f) {
            continue;
        }
        const Vec2 centre = context.view.ToPixel(p.position);
        if (texture) {
            SpriteDesc desc;
            desc.texture = texture.get();
            desc.position = centre;
            desc.size = {pixels, pixels};
            desc.tint = color;
            context.renderer.DrawSprite(desc);
        } else {
            context.renderer.FillDisc(centre, pixels * 0.5f, color);
        }
    }
}

} // namespace engine
