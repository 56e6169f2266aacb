#pragma once

#include "engine/core/math.h"

#include <string_view>
#include <vector>

namespace engine {

class Object;

/// Whether a translation or rotation is given in the object's own axes or in world axes.
enum class Space { Self, World };

class Transform;

/// Hears of the moves of a transform it listens to: the transform's own moves, its ancestors' and its parent
/// changes. Systems that mirror transforms (2D physics) keep lists of what moved instead of polling every step.
class TransformListener {
public:
    /// Called inside the move, so it must not move transforms or change the hierarchy.
    virtual void OnTransformMoved() = 0;

protected:
    TransformListener() = default;
    TransformListener(const TransformListener&) = delete;
    TransformListener& operator=(const TransformListener&) = delete;
    ~TransformListener() = default;

private:
    friend class Transform;
    TransformListener* nextListener_ = nullptr;
};

/// Ordered list of child transforms (or of the scene roots) where removal costs O(1): a removed entry leaves a hole
/// that the next read closes in one pass, so removing n children costs O(n) in all.
class ChildList {
public:
    /// The live entries in order.
    const std::vector<Transform*>& Items() const {
        Compact();
        return items_;
    }
    size_t Size() const { return items_.size() - holes_; }
    bool Empty() const { return Size() == 0; }
    void PushBack(Transform* child);
    /// Inserts at index among the live entries (clamped to the end).
    void Insert(size_t index, Transform* child);
    /// Removes child, which must be in this list, in O(1).
    void Remove(Transform* child);
    /// Position of child, which must be in this list, among the live entries.
    size_t IndexOf(const Transform* child) const;

private:
    void Compact() const;

    // Holes are null entries; compaction is a const operation because it does not change the live order.
    mutable std::vector<Transform*> items_;
    mutable size_t holes_ = 0;
};

/// Position, rotation and scale of an object relative to its parent, and its ordered children.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to.
    Object& GetObject() const { return owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);
    /// Local rotation as Euler angles in degrees (z, then x, then y).
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    /// World-space position.
    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    /// World-space rotation.
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    /// World rotation as Euler angles in degrees.
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    /// Product of the scales from the root down to this transform (ignores skew).
    Vec3 LossyScale() const;

    /// Local +z, +x and +y axes in world space.
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    /// Moves by delta, in own axes (Space::Self, scaled by nothing) or world axes.
    void Translate(const Vec3& delta, Space space = Space::Self);
    /// Rotates by Euler degrees about own axes (Space::Self) or world axes.
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    /// Rotates by angleDegrees about axis (own or world axes).
    void Rotate(const Vec3& axis, float angleDegrees, Space space = Space::Self);
    /// Rotates about a world point and axis, moving the position too.
    void RotateAround(const Vec3& point, const Vec3& axis, float angleDegrees);
    /// Turns +z towards a world point, with +y towards worldUp.
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));

    /// Local-to-world matrix.
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& localPoint) const;
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
    Vec3 TransformDirection(const Vec3& localDirection) const;
    Vec3 InverseTransformDirection(const Vec3& worldDirection) const;

    /// Parent transform, or null at the root.
    Transform* Parent() const { return parent_; }
    /// Moves this transform under parent (null: to the root); worldPositionStays keeps the world pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.Size(); }
    /// Child at index; throws std::out_of_range outside 0..ChildCount()-1.
    Transform& GetChild(size_t index) const;
    const std::vector<Transform*>& Children() const { return children_.Items(); }
    /// Position among the parent's children (or among the scene roots).
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Descendant by slash-separated child names ("Panel/Button"), or null.
    Transform* Find(std::string_view path) const;
    /// True when this is other or one of its descendants.
    bool IsChildOf(const Transform& other) const;
    /// Increments whenever this transform or an ancestor moves; renderers and physics use it to skip work.
    uint64_t Version() const { return version_; }
    /// Tells listener of every move of this transform from now on, until RemoveListener; not owned.
    void AddListener(TransformListener& listener);
    /// Stops telling listener (nothing happens when it does not listen).
    void RemoveListener(TransformListener& listener);

private:
    friend class World;
    friend class ChildList;
    void MarkMoved();
    void TellListeners() const;
    glm::mat4 LocalMatrix() const;

    Object& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    ChildList children_;
    size_t listSlot_ = 0; // index in the ChildList holding this transform, holes included
    uint64_t version_ = 0;
    TransformListener* listeners_ = nullptr; // chained through TransformListener::nextListener_
};

} // namespace engine
