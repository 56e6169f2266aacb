/*
 * Draws a sprite as a quad: its local size and pivot give four corners, the transform takes them
 * into the world, and the camera view turns them into pixels. The bounds come from the same size
 * and pivot, so they follow the quad but leave out the outline. Picture sizes are measured once
 * per path and shared by all sprites. Named material values sit in short lists searched from the
 * front.
 */
#include "engine/graphics/sprite_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/render/renderer2d.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

void MaterialPropertyBlock::SetFloat(const std::string& name, float value) {
    // Overwriting in place keeps one entry per name, which matters because GetFloat returns the
    // first match.
    for (auto& [key, stored] : floats_) {
        if (key == name) {
            stored = value;
            return;
        }
    }
    floats_.emplace_back(name, value);
}

void MaterialPropertyBlock::SetColor(const std::string& name, const Color& value) {
    for (auto& [key, stored] : colors_) {
        if (key == name) {
            stored = value;
            return;
        }
    }
    colors_.emplace_back(name, value);
}

float MaterialPropertyBlock::GetFloat(const std::string& name, float fallback) const {
    for (const auto& [key, stored] : floats_) {
        if (key == name) {
            return stored;
        }
    }
    return fallback;
}

Color MaterialPropertyBlock::GetColor(const std::string& name, const Color& fallback) const {
    for (const auto& [key, stored] : colors_) {
        if (key == name) {
            return stored;
        }
    }
    return fallback;
}

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    colors_.clear();
}

Vec2 PicturePixelSize(const std::string& fullPath) {
    // Lives for the whole run and keeps failures too: an unreadable picture is logged once and
    // stays 100 x 100 pixels.
    static std::unordered_map<std::string, Vec2> sizes;
    auto found = sizes.find(fullPath);
    if (found != sizes.end()) {
        return found->second;
    }
    Vec2 size{100.0f, 100.0f};
    if (SDL_Surface* surface = IMG_Load(fullPath.c_str())) {
        size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        SDL_FreeSurface(surface);
    } else {
        Log::Error("Sprite picture not readable: " + fullPath);
    }
    sizes.emplace(fullPath, size);
    return size;
}

Vec2 SpriteRenderer::LocalSize() const {
    // An explicit size counts only when both sides are positive; {2, 0} falls through to the
    // picture's own size.
    if (size.x > 0.0f && size.y > 0.0f) {
        return size;
    }
    if (sprite.Empty()) {
        return {1.0f, 1.0f};
    }
    if (measuredPath_ != sprite.path) {
        measuredPath_ = sprite.path;
        measuredPixels_ = PicturePixelSize(ResolveAssetPath(sprite.path, GetWorld().AssetRoot()));
    }
    // A zero, tiny or negative scale becomes 100, which avoids dividing by zero: a 200 x 50
    // picture then measures 2 x 0.5 units.
    const float ppu = pixelsPerUnit > 1e-4f ? pixelsPerUnit : 100.0f;
    return measuredPixels_ / ppu;
}

Bounds SpriteRenderer::LocalBounds() const {
    const Vec2 extent = LocalSize();
    // The pivot is a fraction of the size from the lower-left corner: pivot (0, 0) with size 2 x 1
    // puts the centre at (1, 0.5).
    const Vec2 centre = (Vec2(0.5f) - pivot) * extent;
    return Bounds::FromCenterSize({centre.x, centre.y, 0.0f}, {extent.x, extent.y, 0.0f});
}

void SpriteRenderer::Corners(Vec3 (&corners)[4]) const {
    const Vec2 extent = LocalSize();
    const Vec2 low = -pivot * extent;
    const Vec2 high = low + extent;
    const glm::mat4 toWorld = GetTransform().LocalToWorld();
    // Counter-clockwise from the lower left; the edge lengths, uv and kQuad in Draw depend on this
    // order.
    const Vec2 local[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vec3(toWorld * glm::vec4(local[i].x, local[i].y, 0.0f, 1.0f));
    }
}

Bounds SpriteRenderer::WorldBounds() const {
    Vec3 corners[4];
    Corners(corners);
    // Starting from a real corner rather than zero keeps the world origin out of the box.
    Vec3 low = corners[0];
    Vec3 high = corners[0];
    for (const Vec3& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return Bounds::FromCenterSize((low + high) * 0.5f, high - low);
}

void SpriteRenderer::Draw(RenderContext& context) {
    Vec3 corners[4];
    Corners(corners);
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) {
        screen[i] = context.view.ToPixel(corners[i]);
    }
    const float heightOnScreen = glm::length(screen[3] - screen[0]);
    const float widthOnScreen = glm::length(screen[1] - screen[0]);
    // Both sides must be under a quarter pixel, so a long, thin sprite still draws.
    if (heightOnScreen < 0.25f && widthOnScreen < 0.25f) {
        return;
    }

    std::shared_ptr<Texture> texture;
    if (!sprite.Empty()) {
        // Rounding up avoids asking for fewer rows than are drawn: 40.2 pixels requests 41.
        texture = context.textures.GetSized(sprite.path, static_cast<int>(std::ceil(heightOnScreen)));
    }
    // Texture rows run top to bottom, so the bottom corners take v = 1.
    const float u0 = flipX ? 1.0f : 0.0f;
    // Flipping swaps only texture coordinates, so the corners and bounds stay the same.
    const float u1 = 1.0f - u0;
    const float v0 = flipY ? 0.0f : 1.0f;
    const float v1 = 1.0f - v0;
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

    if (Outline() && color.a > 0.0f) {
        const Texture* silhouette =
            texture && !texture->IsFallback() ? context.system.Silhouette(sprite.path, texture->Height()) : nullptr;
        const float thickness = OutlineThickness() * context.view.pixelsPerUnit;
        Color outline = OutlineColor();
        // The outline fades together with the sprite.
        outline.a *= color.a;
        const Color outlineColors[1] = {outline};
        // Eight shifted copies of the white silhouette behind the picture leave a rim of the outline colour.
        for (int k = 0; k < 8; ++k) {
            // Steps of 45 degrees in radians: k = 2 shifts the copy by thickness along y alone.
            const float angle = static_cast<float>(k) * 0.78539816f;
            const Vec2 offset{std::cos(angle) * thickness, std::sin(angle) * thickness};
            Vec2 shifted[4];
            for (int i = 0; i < 4; ++i) {
                shifted[i] = screen[i] + offset;
            }
            context.renderer.DrawMesh(shifted, outlineColors, kQuad, silhouette,
                                      silhouette ? std::span<const Vec2>(uv) : std::span<const Vec2>());
        }
    }
    const Color tint[1] = {color};
    // Drawn last to cover the middle of the outline copies; without a texture it is a plain quad
    // in the tint colour.
    const Texture* drawn = texture.get();
    context.renderer.DrawMesh(screen, tint, kQuad, drawn,
                              drawn != nullptr ? std::span<const Vec2>(uv) : std::span<const Vec2>());
}

} // namespace engine
