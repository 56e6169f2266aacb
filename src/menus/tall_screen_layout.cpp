/*
 * Records the scene's own placement at start, then switches between it and the tall one as the
 * parent's proportions change.
 */
#include "menus/tall_screen_layout.h"

#include "engine/ui/rect_transform.h"

namespace game {

namespace {

bool ParentIsTall(const engine::RectTransform& rect) {
    const engine::Vec2 parent = rect.ParentSize();
    // A square parent counts as wide.
    return parent.y > parent.x;
}

} // namespace

void TallScreenLayout::OnStart() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Must be read before the first Apply, which may overwrite these values with the tall
    // placement.
    wide_ = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta, rect->anchoredPosition};
    started_ = true;
    Apply(ParentIsTall(*rect));
}

void TallScreenLayout::OnUpdate() {
    const auto* rect = GetComponent<engine::RectTransform>();
    // Writes only on a change of shape, so other changes to the rectangle last until the next
    // turn.
    if (started_ && rect != nullptr && ParentIsTall(*rect) != tall_) {
        Apply(!tall_);
    }
}

void TallScreenLayout::Apply(bool tall) {
    // Not checked for null here: both callers have already found the RectTransform.
    auto* rect = GetComponent<engine::RectTransform>();
    const Placement placement =
        tall ? Placement{tallAnchorMin, tallAnchorMax, tallPivot, tallSizeDelta, tallAnchoredPosition} : wide_;
    rect->anchorMin = placement.anchorMin;
    rect->anchorMax = placement.anchorMax;
    rect->pivot = placement.pivot;
    rect->sizeDelta = placement.sizeDelta;
    rect->anchoredPosition = placement.anchoredPosition;
    tall_ = tall;
}

} // namespace game
