#include "engine/scene/transform.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Transform::MarkMoved() {
    ++version_;
    for (Transform* child : children_) {
        child->MarkMoved();
    }
}

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkMoved();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkMoved();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkMoved();
}

Vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuat(localRotation_);
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ != nullptr ? parent_->LocalToWorld() * local : local;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::Position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vec3& position) {
    SetLocalPosition(parent_ == nullptr ? position : parent_->InverseTransformPoint(position));
}

Quat Transform::Rotation() const {
    return parent_ == nullptr ? localRotation_ : glm::normalize(parent_->Rotation() * localRotation_);
}

void Transform::SetRotation(const Quat& rotation) {
    SetLocalRotation(parent_ == nullptr ? rotation : glm::inverse(parent_->Rotation()) * rotation);
}

Vec3 Transform::EulerAngles() const {
    return EulerFromQuat(Rotation());
}

void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

Vec3 Transform::LossyScale() const {
    return parent_ == nullptr ? localScale_ : parent_->LossyScale() * localScale_;
}

Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat delta = QuatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(const Vec3& axis, float angleDegrees, Space space) {
    if (glm::length(axis) < 1e-9f) {
        return;
    }
    const Quat delta = AngleAxis(angleDegrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float angleDegrees) {
    if (glm::length(axis) < 1e-9f) {
        return;
    }
    const Quat delta = AngleAxis(angleDegrees, axis);
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 direction = worldPoint - Position();
    if (glm::length(direction) < 1e-9f) {
        return;
    }
    SetRotation(LookRotation(direction, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& localPoint) const {
    return Vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& localDirection) const {
    return Rotation() * localDirection;
}

Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        return; // a transform cannot become its own descendant
    }
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    Transform* oldParent = parent_;
    std::vector<Transform*>& oldList = oldParent != nullptr ? oldParent->children_ : owner_.GetWorld().RootList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = parent;
    (parent != nullptr ? parent->children_ : owner_.GetWorld().RootList()).push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent == nullptr ? worldPosition : parent->InverseTransformPoint(worldPosition);
        localRotation_ =
            parent == nullptr ? worldRotation : glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
        const Vec3 parentScale = parent == nullptr ? Vec3(1) : parent->LossyScale();
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    MarkMoved();
    owner_.GetWorld().OnParentChanged(owner_, oldParent);
}

Transform& Transform::GetChild(size_t index) const {
    if (index >= children_.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" + owner_.name + "'");
    }
    return *children_[index];
}

size_t Transform::SiblingIndex() const {
    const std::vector<Transform*>& list = parent_ != nullptr ? parent_->children_ : owner_.GetWorld().RootList();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<size_t>(it - list.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    std::vector<Transform*>& list = parent_ != nullptr ? parent_->children_ : owner_.GetWorld().RootList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<size_t>(-1));
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : at->children_) {
            if (child->owner_.name == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* at = this; at != nullptr; at = at->parent_) {
        if (at == &other) {
            return true;
        }
    }
    return false;
}

} // namespace engine
