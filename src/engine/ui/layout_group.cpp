/*
 * Arranges child rectangles in a row or column and can size an element to its contents. While
 * enabled, a group is registered with the UI system. RebuildIfChanged compares placement stamps,
 * settings and the child list with those recorded after the last placement, and calls ForceRebuild
 * only on a difference. ForceRebuild writes the children's anchors, sizes and positions.
 * PreferredSize adds up the same children for ContentSizeFitter. Both axes share one code path,
 * with main as the stacking direction and cross as the other.
 */
#include "engine/ui/layout_group.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine {

const RectTransform* LayoutGroup::OwnRect() const {
    Children(); // refreshes the look-ups when the structure changed
    return ownRect_;
}

// Component look-ups are repeated only when the world's structure version changes, but the active
// children are filtered on each call. The returned reference is to a member that the next call
// refills, so don't call this again while iterating over it.
const std::vector<RectTransform*>& LayoutGroup::Children() const {
    const uint64_t structure = GetWorld().StructureVersion();
    if (lookupStructure_ != structure) {
        lookupStructure_ = structure;
        ownRect_ = GetComponent<RectTransform>();
        childRects_.clear();
        for (const Transform* child : GetTransform().Children()) {
            Object& object = child->GetObject();
            childRects_.emplace_back(&object, object.GetComponent<RectTransform>());
        }
    }
    activeChildren_.clear();
    for (const auto& [object, rect] : childRects_) {
        // Children without a rectangle or switched off take up no slot.
        if (rect != nullptr && object->ActiveSelf()) {
            activeChildren_.push_back(rect);
        }
    }
    if (reverseArrangement) {
        std::reverse(activeChildren_.begin(), activeChildren_.end());
    }
    return activeChildren_;
}

LayoutGroup::Settings LayoutGroup::CurrentSettings() const {
    return {padding,
            spacing,
            childAlignment,
            childControlWidth,
            childControlHeight,
            childForceExpandWidth,
            childForceExpandHeight,
            reverseArrangement};
}

void LayoutGroup::RebuildIfChanged() {
    const RectTransform* own = OwnRect();
    if (own == nullptr) {
        return;
    }
    const std::vector<RectTransform*>& children = Children();
    // The count is compared first, which keeps the indexing in the loop below within
    // placedChildren_. Comparing pointers by position also notices a changed order.
    bool changed = placedOwnStamp_ != own->PlacementStamp() || !(placedSettings_ == CurrentSettings()) ||
                   placedChildren_.size() != children.size();
    for (size_t i = 0; !changed && i < children.size(); ++i) {
        changed = placedChildren_[i].first != children[i] || placedChildren_[i].second != children[i]->PlacementStamp();
    }
    if (!changed) {
        return;
    }
    ForceRebuild();
    // Recorded after placing: the children's stamps now include what this placement wrote.
    placedOwnStamp_ = own->PlacementStamp();
    placedSettings_ = CurrentSettings();
    placedChildren_.clear();
    for (const RectTransform* child : Children()) {
        placedChildren_.emplace_back(child, child->PlacementStamp());
    }
}

// Sums the children along the main axis and takes the largest across it. Three children 30 high
// with spacing 10 and padding of 5 above and below need 90 + 20 + 10 = 120.
Vec2 LayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*>& children = Children();
    const int main = IsVertical() ? 1 : 0;
    const int cross = 1 - main;
    Vec2 size{0.0f, 0.0f};
    for (const RectTransform* child : children) {
        const Vec2 s = child->Size();
        size[main] += s[main];
        size[cross] = std::max(size[cross], s[cross]);
    }
    // Gaps lie only between children; without this check, size() - 1 would wrap around for an
    // empty group, whose preferred size is just its padding.
    if (!children.empty()) {
        size[main] += spacing * static_cast<float>(children.size() - 1);
    }
    size.x += padding.x + padding.y;
    size.y += padding.z + padding.w;
    return size;
}

void LayoutGroup::ForceRebuild() {
    const RectTransform* own = OwnRect();
    if (own == nullptr) {
        return;
    }
    const std::vector<RectTransform*>& children = Children();
    if (children.empty()) {
        return;
    }
    const bool vertical = IsVertical();
    const int main = vertical ? 1 : 0;
    const int cross = 1 - main;
    const Vec2 ownSize = own->Size();
    // Work in a top-left origin with y growing downwards, as the padding is written.
    const Vec2 inner{ownSize.x - padding.x - padding.y, ownSize.y - padding.z - padding.w};
    const bool controlMain = vertical ? childControlHeight : childControlWidth;
    const bool controlCross = vertical ? childControlWidth : childControlHeight;
    const bool expandMain = vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical ? childForceExpandWidth : childForceExpandHeight;

    const float count = static_cast<float>(children.size());
    const float gaps = spacing * (count - 1.0f);
    // With 300 units inside, three children and spacing 15, the gaps take 30 and each share is 90.
    const float share = std::max(0.0f, (inner[main] - gaps) / count);
    std::vector<Vec2> sizes;
    float used = 0.0f;
    for (const RectTransform* child : children) {
        Vec2 size = child->Size();
        // A child is resized only when the axis is both controlled and expanded; otherwise it
        // keeps its current size.
        if (controlMain && expandMain) {
            size[main] = share;
        }
        if (controlCross && expandCross) {
            size[cross] = std::max(0.0f, inner[cross]);
        }
        sizes.push_back(size);
        used += size[main];
    }
    // Children that keep their size still get an equal slot of the spare room when expanding.
    const float spare = expandMain ? std::max(0.0f, inner[main] - gaps - used) / count : 0.0f;
    std::vector<float> slots;
    float total = gaps;
    for (const Vec2& size : sizes) {
        slots.push_back(size[main] + spare);
        total += size[main] + spare;
    }
    const int column = static_cast<int>(childAlignment) % 3;
    const int row = static_cast<int>(childAlignment) / 3;
    // Turns the grid index 0, 1 or 2 into the fraction 0, 0.5 or 1 of the free room placed before
    // the content.
    const float mainAlign = vertical ? static_cast<float>(row) * 0.5f : static_cast<float>(column) * 0.5f;
    const float crossAlign = vertical ? static_cast<float>(column) * 0.5f : static_cast<float>(row) * 0.5f;
    const Vec2 start{padding.x, padding.z};
    // When the children need more than the available room, they start at the padding and overflow
    // at the far end.
    float cursor = start[main] + std::max(0.0f, inner[main] - total) * mainAlign;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const Vec2 size = sizes[i];
        Vec2 topLeft{0.0f, 0.0f};
        // Centres or aligns a child within its slot: one of 50 in a slot of 90 moves by 20 when
        // centred.
        topLeft[main] = cursor + (slots[i] - size[main]) * mainAlign;
        topLeft[cross] = start[cross] + (inner[cross] - size[cross]) * crossAlign;
        cursor += slots[i] + spacing;
        // Both anchors are pinned to the parent's top left corner, so the position below is an
        // offset from there and the size is absolute.
        child.anchorMin = {0.0f, 1.0f};
        child.anchorMax = {0.0f, 1.0f};
        child.sizeDelta = size;
        // Moves from the child's top left corner to its pivot and flips y to point upwards. A 50
        // by 20 child at (10, 5) with a centred pivot gets (35, -15).
        child.anchoredPosition = {topLeft.x + child.pivot.x * size.x, -(topLeft.y + (1.0f - child.pivot.y) * size.y)};
    }
}

void LayoutGroup::OnEnable() {
    GetWorld().GetSystem<UiSystem>().AddLayout(*this);
}

void LayoutGroup::OnDisable() {
    // Looks the system up without requiring it, since it may no longer exist when the group goes
    // away.
    if (UiSystem* system = GetWorld().FindSystem<UiSystem>()) {
        system->RemoveLayout(*this);
    }
}

void LayoutGroup::OnDestroy() {
    OnDisable();
}

void ContentSizeFitter::Fit() {
    RectTransform* own = GetComponent<RectTransform>();
    const LayoutGroup* layout = GetComponent<LayoutGroup>();
    if (own == nullptr || layout == nullptr) {
        return;
    }
    // Measured once before either axis is written, so both sizes come from the same state of the
    // children.
    const Vec2 preferred = layout->PreferredSize();
    if (horizontalFit == FitMode::PreferredSize) {
        own->SetSizeWithCurrentAnchors(0, preferred.x);
    }
    if (verticalFit == FitMode::PreferredSize) {
        own->SetSizeWithCurrentAnchors(1, preferred.y);
    }
}

} // namespace engine
