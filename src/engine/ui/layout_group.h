#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

#include <vector>

namespace engine {

class RectTransform;

/// Places the active children of its object in a column or a row: padding inside the own rectangle (left, right,
/// top, bottom), spacing between children, alignment of the block, and optionally sizing the children to fill.
/// The user-interface system rebuilds every layout before pointers are handled and before drawing; ForceRebuild
/// places the children at once.
class LayoutGroup : public Component {
public:
    Vec4 padding{0.0f, 0.0f, 0.0f, 0.0f};              ///< Left, right, top, bottom, canvas units.
    float spacing = 0.0f;                              ///< Gap between neighbours.
    TextAnchor childAlignment = TextAnchor::UpperLeft; ///< Where the block sits when it is smaller than the space.
    bool childControlWidth = false;                    ///< Set the children's widths.
    bool childControlHeight = false;                   ///< Set the children's heights.
    bool childForceExpandWidth = true;                 ///< Share spare width among the children.
    bool childForceExpandHeight = true;                ///< Share spare height among the children.
    bool reverseArrangement = false;                   ///< Place the last child first.

    /// Places the children now.
    void ForceRebuild();
    /// Places the children unless nothing they depend on changed since they were last placed: the own rectangle,
    /// the fields, which children are active, and each child's placement (game code may change a child's fields).
    void RebuildIfChanged();
    /// Size the children need with padding and spacing, canvas units.
    Vec2 PreferredSize() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual bool IsVertical() const = 0;

private:
    /// The active children with a RectTransform, in arrangement order (a list kept between calls).
    const std::vector<RectTransform*>& Children() const;
    const RectTransform* OwnRect() const;
    /// The fields that decide the placement, as last used.
    struct Settings {
        Vec4 padding;
        float spacing;
        TextAnchor childAlignment;
        bool childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight;
        bool reverseArrangement;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const;

    // Look-ups kept until the world's structure changes: the own RectTransform and every child's (null for a child
    // without one).
    mutable uint64_t lookupStructure_ = 0;
    mutable const RectTransform* ownRect_ = nullptr;
    mutable std::vector<std::pair<Object*, RectTransform*>> childRects_;
    mutable std::vector<RectTransform*> activeChildren_;
    // What the last placement was made from; a placement stamp of 0 means never placed.
    uint64_t placedOwnStamp_ = 0;
    Settings placedSettings_{};
    std::vector<std::pair<const RectTransform*, uint64_t>> placedChildren_;
};

/// Children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
protected:
    bool IsVertical() const override { return true; }
};

/// Children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
protected:
    bool IsVertical() const override { return false; }
};

/// Whether a content size fitter sets an axis.
enum class FitMode { Unconstrained, PreferredSize };

/// Sizes its own rectangle to the preferred size of the layout group on the same object (a growing list).
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained; ///< Width rule.
    FitMode verticalFit = FitMode::Unconstrained;   ///< Height rule.

    /// Applies the rule now.
    void Fit();
};

} // namespace engine
