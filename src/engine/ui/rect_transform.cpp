/*
 * Works out where each user-interface element lies and how its local coordinates map to pixels.
 * Resolve is the centre: it takes the tree look-ups from Lookup, resolves the parent first,
 * compares every input with the cached ones and recomputes only on a difference. Size, corner,
 * bounds and hit-test queries read that result. A recomputed parent gets a new stamp, which makes
 * the comparison fail in its children at their next query, so no change needs to be announced. The
 * const queries write the mutable caches.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

// Starts at 1 because a stamp of 0 means never resolved. One counter serves all elements, so two
// placements never share a stamp.
std::atomic<uint64_t> nextStamp{1};

// The nearest ancestor that places this element: one with a RectTransform, or a canvas without one.
const Object* PlacingAncestor(const Object& object, const RectTransform*& rect) {
    // Covers an object without a parent. In the loop each step assigns rect again, so it is null
    // whenever the result is a bare canvas or nothing.
    rect = nullptr;
    for (const Transform* at = object.GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        const Object& candidate = at->GetObject();
        if ((rect = candidate.GetComponent<RectTransform>()) != nullptr) {
            return &candidate;
        }
        // Tested after the RectTransform, so a canvas that has one is reported through rect and
        // its rectangle is used.
        if (candidate.GetComponent<Canvas>() != nullptr) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace

// The walk starts at the own object and goes on past the first canvas, so with nested canvases the
// outermost one wins.
Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* at = &GetObject().GetTransform(); at != nullptr; at = at->Parent()) {
        if (Canvas* canvas = at->GetObject().GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

const RectTransform::Lookups& RectTransform::Lookup() const {
    const Object& object = GetObject();
    const uint64_t structure = object.GetWorld().StructureVersion();
    // The raw pointers below hold only while the structure version stands still. Anything that can
    // change without a new version must be read in Resolve instead.
    if (lookups_.structure == structure) {
        return lookups_;
    }
    lookups_.structure = structure;
    lookups_.ownCanvas = object.GetComponent<Canvas>();
    const Object* ancestor = PlacingAncestor(object, lookups_.parentRect);
    // An element with no placing ancestor counts as a root even without a canvas; Resolve then
    // lays it out against the default screen.
    lookups_.isRoot = (lookups_.ownCanvas != nullptr && lookups_.ownCanvas->IsRootCanvas()) || ancestor == nullptr;
    lookups_.ancestorCanvas =
        ancestor != nullptr && lookups_.parentRect == nullptr ? ancestor->GetComponent<Canvas>() : nullptr;
    lookups_.system = object.GetWorld().FindSystem<UiSystem>();
    return lookups_;
}

const RectTransform::Cache& RectTransform::Resolve() const {
    const Object& object = GetObject();
    const Transform& transform = object.GetTransform();
    const Lookups& found = Lookup();
    const Canvas* ownCanvas = found.ownCanvas;
    const RectTransform* parentRect = found.parentRect;
    const bool isRoot = found.isRoot;

    // Everything the result depends on is compared each time, so that a field changed anywhere in the frame is seen
    // by the next query; only the arithmetic and the look-ups are saved.
    const Cache* parentCache = parentRect != nullptr && !isRoot ? &parentRect->Resolve() : nullptr;
    // With a parent rectangle these two keep their fixed values, and a screen change arrives
    // through the parent's stamp alone.
    Vec2 screen{0.0f, 0.0f};
    float canvasScale = 1.0f;
    if (parentCache == nullptr) {
        const Canvas* canvas = isRoot ? ownCanvas : found.ancestorCanvas;
        const Vec2 defaultScreen = found.system != nullptr ? found.system->ScreenSize() : Vec2{1920.0f, 1080.0f};
        screen = canvas != nullptr ? canvas->ScreenSize() : defaultScreen;
        canvasScale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
        // Keeps the divisions by canvasScale below away from zero and from mirrored sizes.
        if (canvasScale <= 0.0f) {
            canvasScale = 1.0f;
        }
    }
    const Quat& rotation = transform.LocalRotation();
    const Vec3& scale = transform.LocalScale();
    const void* parentKey = parentCache != nullptr ? static_cast<const void*>(parentRect) : nullptr;
    const uint64_t parentStamp = parentCache != nullptr ? parentCache->stamp : 0;
    // A new input to the arithmetic must be added both to this comparison and to the copies below,
    // or a change to it would go unseen.
    if (cache_.stamp != 0 && cache_.anchorMin == anchorMin && cache_.anchorMax == anchorMax && cache_.pivot == pivot &&
        cache_.sizeDelta == sizeDelta && cache_.anchoredPosition == anchoredPosition && cache_.rotation == rotation &&
        cache_.scale == scale && cache_.parent == parentKey && cache_.parentStamp == parentStamp &&
        cache_.screen == screen && cache_.canvasScale == canvasScale) {
        return cache_;
    }

    cache_.anchorMin = anchorMin;
    cache_.anchorMax = anchorMax;
    cache_.pivot = pivot;
    cache_.sizeDelta = sizeDelta;
    cache_.anchoredPosition = anchoredPosition;
    cache_.rotation = rotation;
    cache_.scale = scale;
    cache_.parent = parentKey;
    cache_.parentStamp = parentStamp;
    cache_.screen = screen;
    cache_.canvasScale = canvasScale;
    cache_.stamp = nextStamp++;

    if (isRoot && ownCanvas != nullptr) {
        // A root canvas covers the screen, whatever its fields say.
        const Vec2 size = screen / canvasScale;
        cache_.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        // The minus turns y up into y down. With a 1920x1080 screen and scale 2 the rectangle is
        // 960x540 units around the origin, and its upper-left corner (-480, 270) maps to pixel (0,
        // 0).
        cache_.toScreen = {canvasScale, 0.0f, 0.0f, -canvasScale, screen.x * 0.5f, screen.y * 0.5f};
        return cache_;
    }

    Rect parent;
    Affine2D parentToScreen;
    if (parentCache != nullptr) {
        parent = parentCache->rect;
        parentToScreen = parentCache->toScreen;
    } else {
        const Vec2 size = screen / canvasScale;
        parent = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        parentToScreen = {canvasScale, 0.0f, 0.0f, -canvasScale, screen.x * 0.5f, screen.y * 0.5f};
    }
    const Vec2 parentMin{parent.x, parent.y};
    const Vec2 parentSize{parent.w, parent.h};
    const Vec2 lowAnchor = parentMin + anchorMin * parentSize;
    const Vec2 highAnchor = parentMin + anchorMax * parentSize;
    // Example: a 400x200 parent with its lower-left at (-200, -100), anchors (0, 0) to (1, 0.5),
    // sizeDelta (-20, 10) and a centred pivot. The anchors span (-200, -100) to (200, 0), the size
    // is 380x110, and the pivot lands at (0, -50) before anchoredPosition is added.
    const Vec2 size = highAnchor - lowAnchor + sizeDelta;
    const Vec2 pivotPosition = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    const float degrees = transform.LocalEulerAngles().z;
    cache_.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The element's own transform applies first, then the parent's. The rectangle is relative to
    // the pivot, so rotation and scale turn about that point.
    cache_.toScreen = parentToScreen * Affine2D::FromTrs(pivotPosition, degrees, Vec2(scale.x, scale.y));
    return cache_;
}

Rect RectTransform::GetRect() const {
    return Resolve().rect;
}

Vec2 RectTransform::Size() const {
    const Rect rect = Resolve().rect;
    return {rect.w, rect.h};
}

// The reference points into the cache, and a later query after a change overwrites it; copy it to
// compare old with new.
const Affine2D& RectTransform::LocalToScreen() const {
    return Resolve().toScreen;
}

void RectTransform::GetWorldCorners(Vec2 corners[4]) const {
    const Cache& cache = Resolve();
    const Rect& r = cache.rect;
    corners[0] = cache.toScreen.Apply({r.x, r.y});
    corners[1] = cache.toScreen.Apply({r.x, r.y + r.h});
    corners[2] = cache.toScreen.Apply({r.x + r.w, r.y + r.h});
    corners[3] = cache.toScreen.Apply({r.x + r.w, r.y});
}

Rect RectTransform::ScreenBounds() const {
    Vec2 corners[4];
    GetWorldCorners(corners);
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    // Rotation can make any corner the extreme one, so all four are compared.
    for (const Vec2& c : corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Vec2 RectTransform::ParentSize() const {
    const Lookups& found = Lookup();
    if (found.parentRect != nullptr) {
        return found.parentRect->Size();
    }
    const Canvas* canvas = found.ancestorCanvas;
    const float scale = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const Vec2 defaultScreen = found.system != nullptr ? found.system->ScreenSize() : Vec2{1920.0f, 1080.0f};
    return (canvas != nullptr ? canvas->ScreenSize() : defaultScreen) / scale;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int i = std::clamp(axis, 0, 1);
    const Vec2 parent = ParentSize();
    // Example: anchors 0 and 0.5 in a parent 400 wide already span 200, so a size of 300 stores
    // 100. With separated anchors the size follows later changes of the parent.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parent[i];
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint) {
    const Affine2D& toScreen = rect.LocalToScreen();
    const float determinant = toScreen.a * toScreen.d - toScreen.b * toScreen.c;
    // A collapsed mapping has no inverse; localPoint is left unwritten in that case.
    if (std::abs(determinant) < 1e-12f) {
        return false;
    }
    localPoint = toScreen.Inverse().Apply(screenPoint);
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) {
        return false;
    }
    const Rect r = rect.GetRect();
    // Edges count as inside, so a point on a shared edge belongs to both neighbours. A negative
    // width or height contains nothing.
    return local.x >= r.x && local.x <= r.x + r.w && local.y >= r.y && local.y <= r.y + r.h;
}

} // namespace engine
