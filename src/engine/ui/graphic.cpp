/*
 * Draws the visible parts of the user interface: colour panels, pictures with partial fills, raw
 * textures and labels. Each DrawGraphic takes the element's rectangle, combines its colour with
 * the transition tint and the group alpha, sets the renderer's transform to local-to-screen and
 * then issues shapes in canvas units. An invisible or missing element returns early. Pictures and
 * text are prepared for their size in screen pixels, so the transform's scale feeds both the
 * texture request and the font size. Labels also keep state between frames, the last best-fit
 * result and the scale they were set at, to avoid repeating costly measuring.
 */
#include "engine/ui/graphic.h"

#include "engine/render/renderer2d.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Points on the rectangle's outline swept from startDegrees by sweepDegrees (negative: clockwise), the rectangle's
// corners included so the outline stays exact.
std::vector<Vec2> RadialOutline(const Rect& r, float startDegrees, float sweepDegrees) {
    const Vec2 centre = r.Centre();
    const float hw = r.w * 0.5f;
    const float hh = r.h * 0.5f;
    std::vector<float> angles{startDegrees};
    const float cornerAngle = glm::degrees(std::atan2(hh, hw));
    const float corners[4] = {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle};
    const float end = startDegrees + sweepDegrees;
    for (int turn = -1; turn <= 2; ++turn) {
        for (float corner : corners) {
            const float a = corner + 360.0f * static_cast<float>(turn);
            if ((sweepDegrees > 0.0f && a > startDegrees && a < end) ||
                (sweepDegrees < 0.0f && a < startDegrees && a > end)) {
                angles.push_back(a);
            }
        }
    }
    angles.push_back(end);
    if (sweepDegrees > 0.0f) {
        std::sort(angles.begin(), angles.end());
    } else {
        // A negative sweep needs descending order, so that the points still run from the start
        // angle to the end angle and neighbouring points form the fan's triangles.
        std::sort(angles.begin(), angles.end(), std::greater<>());
    }
    std::vector<Vec2> points;
    for (float a : angles) {
        const float radians = glm::radians(a);
        const Vec2 d{std::cos(radians), std::sin(radians)};
        // The ray from the centre leaves the rectangle at whichever side it meets first, hence the
        // smaller distance. A ray parallel to a side gets a huge distance that loses the
        // comparison: for a 200 by 100 rectangle at 0 degrees, tx is 100 and ty is 1e30, giving
        // the middle of the right side.
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        points.push_back(centre + d * std::min(tx, ty));
    }
    return points;
}

// Builds a triangle fan around the centre. A quarter clockwise from the top of a square sweeps
// from 90 to 0 degrees: the outline is top middle, top right corner, right middle, which makes two
// triangles. The divisions by r.w and r.h rely on the caller having rejected empty rectangles.
void DrawRadial(Renderer2D& renderer, const Rect& r, const Image& image, const Texture* texture, const Rect& uv,
                const Color& color) {
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    static constexpr float kOriginDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kOriginDegrees[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = (image.fillClockwise ? -360.0f : 360.0f) * amount;
    // The centre must stay at index 0, because every triangle below starts there.
    std::vector<Vec2> positions{r.Centre()};
    for (const Vec2& p : RadialOutline(r, start, sweep)) {
        positions.push_back(p);
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(positions.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    std::vector<Vec2> uvs;
    if (texture != nullptr) {
        for (const Vec2& p : positions) {
            const float u = (p.x - r.x) / r.w;
            // The rectangle's y grows upwards while v counts from the top of the picture, so v is
            // flipped.
            const float v = 1.0f - (p.y - r.y) / r.h;
            uvs.push_back({uv.x + u * uv.w, uv.y + v * uv.h});
        }
    }
    const Color colors[1] = {color};
    renderer.DrawMesh(positions, colors, indices, texture, uvs);
}

} // namespace

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

// The group alpha scales only the alpha channel, and the stored colour is left untouched.
Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * transitionTint_;
    c.a *= groupAlpha;
    return c;
}

// Tests the whole rectangle, including parts that a fill or a rounded corner leaves undrawn. It
// does not consult raycastTarget.
bool Graphic::HitTest(Vec2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && RectangleContainsScreenPoint(*rect, screenPoint);
}

// The order matters: the picture is fetched first because its proportions may shrink the
// rectangle, and the fill then cuts the shrunken rectangle, so fillAmount is a fraction of the
// picture as shown.
void Image::DrawGraphic(UiDrawContext& context) {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f) {
        return;
    }
    Renderer2D& renderer = context.renderer;
    renderer.SetTransform(rt->LocalToScreen());
    Rect r = rt->GetRect();
    if (r.w <= 0.0f || r.h <= 0.0f) {
        return;
    }
    const float pixelScale = rt->LocalToScreen().Scale();
    std::shared_ptr<Texture> texture = texture_;
    // A texture set by code wins over the sprite path. The requested height is in screen pixels,
    // rounded up: 50 units at scale 1.5 ask for 75.
    if (texture == nullptr && !sprite.empty() && context.textures != nullptr) {
        texture = context.textures->GetSized(sprite, static_cast<int>(std::ceil(r.h * pixelScale)));
    }
    if (texture != nullptr && preserveAspect && texture->Height() > 0 && texture->Width() > 0) {
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        // The side that is too long is cut and the picture centred on it. A square picture in a
        // 200 by 100 rectangle gets a width of 100 and moves right by 50.
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (imageType == ImageType::Filled) {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        // The radial fill gets the uncut rectangle and handles the amount itself, including zero.
        if (fillMethod == FillMethod::Radial360) {
            DrawRadial(renderer, r, *this, texture.get(), uv, c);
            return;
        }
        if (f <= 0.0f) {
            return;
        }
        // Rectangle and uv are cut by the same fraction, so the picture is revealed rather than
        // squeezed. At 0.25 from the right, a width of 200 becomes 50, starting 150 further right,
        // with u from 0.75 to 1.
        if (fillMethod == FillMethod::Horizontal) {
            const bool fromRight = fillOrigin == 1;
            if (fromRight) {
                r.x += r.w * (1.0f - f);
            }
            r.w *= f;
            uv = {fromRight ? 1.0f - f : 0.0f, 0.0f, f, 1.0f};
        } else {
            const bool fromTop = fillOrigin == 1;
            // Filling from the bottom keeps r.y but shows the lowest slice of the picture, which
            // starts at v = 1 - f.
            if (!fromTop) {
                uv = {0.0f, 1.0f - f, 1.0f, f};
            } else {
                r.y += r.h * (1.0f - f);
                uv = {0.0f, 0.0f, 1.0f, f};
            }
            r.h *= f;
        }
    }
    // Reached after the fill has cut the rectangle, so linear fills work on plain colour panels
    // too.
    if (texture == nullptr) {
        if (cornerRadius > 0.0f) {
            renderer.FillRoundedRect(r, cornerRadius, c);
        } else {
            renderer.FillRect(r, c);
        }
        return;
    }
    SpriteDesc quad;
    quad.texture = texture.get();
    quad.position = {r.x, r.y};
    quad.size = {r.w, r.h};
    // With a zero pivot, the position is the rectangle's own corner (r.x, r.y).
    quad.pivot = {0.0f, 0.0f};
    quad.uv = uv;
    quad.tint = c;
    renderer.DrawSprite(quad);
}

// Stretches the chosen part of the texture over the whole rectangle, with no aspect fitting or
// fill. Without a texture it draws a plain colour rectangle.
void RawImage::DrawGraphic(UiDrawContext& context) {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    const Color c = DrawColor(context.alpha);
    const Rect r = rt->GetRect();
    if (c.a <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) {
        return;
    }
    context.renderer.SetTransform(rt->LocalToScreen());
    std::shared_ptr<Texture> shown = texture;
    if (shown == nullptr && !texturePath.empty() && context.textures != nullptr) {
        const int pixels = static_cast<int>(std::ceil(r.h * rt->LocalToScreen().Scale()));
        shown = context.textures->GetSized(texturePath, pixels);
    }
    if (shown == nullptr) {
        context.renderer.FillRect(r, c);
        return;
    }
    SpriteDesc quad;
    quad.texture = shown.get();
    quad.position = {r.x, r.y};
    quad.size = {r.w, r.h};
    quad.pivot = {0.0f, 0.0f};
    quad.uv = {uvRect.x, uvRect.y, uvRect.z, uvRect.w};
    quad.tint = c;
    context.renderer.DrawSprite(quad);
}

void Text::DrawGraphic(UiDrawContext& context) {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr || text.empty()) {
        return;
    }
    TextRenderer* renderer = context.system.TextFor(font);
    if (renderer == nullptr) {
        return;
    }
    // The fade of the colour's alpha goes into the tint so that a fading label is not set again every frame.
    Color tint = TransitionTint();
    tint.a *= color.a * context.alpha;
    if (tint.a <= 0.0f) {
        return;
    }
    const Rect r = rt->GetRect();
    // The lower bound keeps the division by pixelScale at the end finite when an element is scaled
    // to zero.
    const float pixelScale = SetScale(std::max(rt->LocalToScreen().Scale(), 1e-4f));
    TextStyle style;
    style.bold = bold;
    style.color = color.WithAlpha(1.0f);
    // The anchor value is read as a three by three grid in row order: 5 gives column 2 and row 1,
    // so right and middle.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    style.hAlign = column == 0 ? HAlign::Left : column == 1 ? HAlign::Centre : HAlign::Right;
    style.vAlign = row == 0 ? VAlign::Top : row == 1 ? VAlign::Middle : VAlign::Bottom;
    // Zero means no wrapping, so a wrapped label in a very narrow rectangle is held at one pixel
    // or more.
    style.wrapWidth = wrap ? std::max(r.w * pixelScale, 1.0f) : 0.0f;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    int size = fontSize;
    if (bestFit) {
        // The search measures the text several times, so its result is reused until this key
        // differs.
        const std::string key = text + '|' + std::to_string(r.w) + 'x' + std::to_string(r.h) + '|' +
                                std::to_string(pixelScale) + '|' + std::to_string(minSize) + '-' +
                                std::to_string(maxSize) + (bold ? "b" : "");
        if (key != fitKey_) {
            // Bounds given the wrong way round collapse to maxSize: 40 and 10 give 10 for both.
            const int low = std::max(1, std::min(minSize, maxSize));
            const int high = std::max(low, maxSize);
            Vec2 neededAtLargest;
            auto fits = [&](int candidate) {
                // Compares in screen pixels, with half a pixel of slack for rounding. It
                // overwrites style.pixelSize, which is set again after the search.
                style.pixelSize =
                    std::clamp(static_cast<int>(std::lround(static_cast<float>(candidate) * pixelScale)), 1, 512);
                const Vec2 needed = renderer->Measure(text, style);
                if (candidate == high) {
                    neededAtLargest = needed;
                }
                return needed.x <= r.w * pixelScale + 0.5f && needed.y <= r.h * pixelScale + 0.5f;
            };
            // Set text grows almost in proportion to its size, so the overflow at the largest size names the size
            // that fits, give or take one.
            auto guess = [&] {
                if (neededAtLargest.x <= 0.0f || neededAtLargest.y <= 0.0f) {
                    return low;
                }
                // The tighter axis decides. If size 40 needs 320 pixels where 200 are available,
                // shrink is 0.625 and the guess is 25.
                const float shrink =
                    std::min(r.w * pixelScale / neededAtLargest.x, r.h * pixelScale / neededAtLargest.y);
                // Below 1 whenever the largest size overflowed; anything else (a bad rect) leaves the search as is.
                return shrink > 0.0f && shrink < 1.0f ? static_cast<int>(std::floor(static_cast<float>(high) * shrink))
                                                      : low;
            };
            fitKey_ = key;
            fitSize_ = LargestFittingSize(low, high, fits, guess);
        }
        size = fitSize_;
    }
    // Canvas size becomes pixels here, so 14 at scale 1.5 is set at 21. Drawing with 1 /
    // pixelScale brings the result back to canvas units.
    style.pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * pixelScale)), 1, 512);
    context.renderer.SetTransform(rt->LocalToScreen());
    renderer->DrawInRect(context.renderer, text, r, style, 1.0f / pixelScale, tint);
}

// Follows the screen scale exactly once it holds still for a frame, and lags behind within the
// tolerance while it moves.
float Text::SetScale(float screenScale) {
    // Text set at a scale this far from the one it is drawn at still reads well for the few frames a move lasts.
    constexpr float kMovingTolerance = 1.15f;
    const long long frame = GetWorld().GetTime().frameCount;
    // A second draw in the same frame would find the scale unchanged and take the element for
    // still, so it gets the first answer.
    if (frame == scaleFrame_) {
        return setScale_;
    }
    scaleFrame_ = frame;
    const bool moving = screenScale != lastScreenScale_;
    lastScreenScale_ = screenScale;
    const float ratio = setScale_ > 0.0f ? screenScale / setScale_ : 0.0f;
    // With text set at 1.0, a moving scale of 1.10 or 0.90 keeps it, while 1.20 or 0.85 sets it
    // anew. On first use the ratio is 0, which also forces a new scale.
    if (!moving || ratio > kMovingTolerance || ratio * kMovingTolerance < 1.0f) {
        setScale_ = screenScale;
    }
    return setScale_;
}

} // namespace engine
