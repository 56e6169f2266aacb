/*
 * Works out the canvas-to-pixel factor of a UI tree and the combined effect of the groups above an
 * object. Canvases register with the UI system while enabled, and read screen size and scaler
 * through a cache keyed on the world's structure version. The scale rule and the group queries
 * keep no state, so changed fields count at the next call.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Canvas::Lookups& Canvas::Lookup() const {
    const uint64_t structure = GetWorld().StructureVersion();
    // The world's version starts at 1 and the cached one at 0, so the first call fills the cache.
    // Creating a system also raises the version, so a null system found early is looked up again.
    if (lookups_.structure == structure) {
        return lookups_;
    }
    lookups_.structure = structure;
    lookups_.scaler = GetComponent<CanvasScaler>();
    lookups_.system = GetWorld().FindSystem<UiSystem>();
    lookups_.isRoot = true;
    for (const Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        if (at->GetObject().GetComponent<Canvas>() != nullptr) {
            lookups_.isRoot = false;
            break;
        }
    }
    return lookups_;
}

float Canvas::ScaleFactor() const {
    // Enabled is tested on each call, outside the cache, because toggling it is not among the
    // changes the version counts.
    if (const CanvasScaler* scaler = Lookup().scaler; scaler != nullptr && scaler->Enabled()) {
        return scaler->ScaleFor(ScreenSize());
    }
    return 1.0f;
}

Vec2 Canvas::ScreenSize() const {
    if (const UiSystem* system = Lookup().system) {
        return system->ScreenSize();
    }
    return {1920.0f, 1080.0f};
}

bool Canvas::IsRootCanvas() const {
    return Lookup().isRoot;
}

void Canvas::OnEnable() {
    GetWorld().GetSystem<UiSystem>().AddCanvas(*this);
}
void Canvas::OnDisable() {
    // FindSystem, unlike GetSystem, does not create a UI system during teardown.
    if (UiSystem* system = GetWorld().FindSystem<UiSystem>()) {
        system->RemoveCanvas(*this);
    }
}
void Canvas::OnDestroy() {
    OnDisable();
}

float ScaleWithScreenSize(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight, ScreenMatchMode mode) {
    // Keeps zero sizes out of the divisions and logarithms below.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float widthRatio = screenSize.x / referenceResolution.x;
    const float heightRatio = screenSize.y / referenceResolution.y;
    switch (mode) {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending in log space keeps a window twice as wide and half as high at the reference factor for match 0.5.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For ratios 2 and 1 with match 0.5, the logs 1 and 0 average to 0.5, giving about 1.41.
    const float logAverage = std::lerp(std::log2(widthRatio), std::log2(heightRatio), match);
    return std::exp2(logAverage);
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    return ScaleWithScreenSize(screenSize, referenceResolution, matchWidthOrHeight, screenMatchMode);
}

namespace {

// Walks from the object itself to the root. A disabled group is skipped along with its
// ignoreParentGroups; an enabled one is visited before that flag ends the walk.
template <typename Visit> void ForEachGroup(const Object& object, Visit visit) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        const CanvasGroup* group = at->GetObject().GetComponent<CanvasGroup>();
        if (group == nullptr || !group->Enabled()) {
            continue;
        }
        if (!visit(*group) || group->ignoreParentGroups) {
            return;
        }
    }
}

} // namespace

float GroupAlpha(const Object& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&alpha](const CanvasGroup& group) {
        alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
        return true;
    });
    return alpha;
}

bool GroupsAllowInteraction(const Object& object) {
    bool allowed = true;
    ForEachGroup(object, [&allowed](const CanvasGroup& group) {
        // Plain assignment is enough for an and: the walk stops at the first false.
        allowed = group.interactable;
        return allowed;
    });
    return allowed;
}

bool GroupsBlockRaycasts(const Object& object) {
    bool blocks = true;
    ForEachGroup(object, [&blocks](const CanvasGroup& group) {
        blocks = group.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

} // namespace engine
