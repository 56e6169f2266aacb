/*
 * Keeps a tree of local poses and derives world poses from it on demand. No world value is cached:
 * world getters walk the parent chain, and world setters convert their argument into the parent's
 * space and hand it to a local setter. Local setters end in MarkMoved, which bumps versions and
 * tells listeners through the whole subtree. ChildList holds sibling order with null holes, and
 * each transform remembers its one slot, so it can sit in one list at a time. SetParent relinks
 * the lists, then repairs the local pose, then tells the World.
 */
#include "engine/scene/transform.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void ChildList::PushBack(Transform* child) {
    // With 4 slots and 2 holes the test is 2 * 2 >= 4, so the list closes up to 2 entries and
    // child takes slot 2.
    if (holes_ > 0 && holes_ * 2 >= items_.size()) {
        Compact(); // keeps the holes from outgrowing the live entries when nothing reads the list
    }
    child->listSlot_ = items_.size();
    items_.push_back(child);
}

void ChildList::Insert(size_t index, Transform* child) {
    // Holes must go first, since index counts live entries.
    Compact();
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), child);
    // Entries from index on have shifted by one. With a stale slot, Remove would not recognise
    // them and would leave them in the list.
    for (size_t i = index; i < items_.size(); ++i) {
        items_[i]->listSlot_ = i;
    }
}

void ChildList::Remove(Transform* child) {
    const size_t slot = child->listSlot_;
    // A child that is not at its remembered slot is left alone. World relies on this for the
    // template holder, which it takes off the root list at creation and again at teardown.
    if (slot >= items_.size() || items_[slot] != child) {
        return;
    }
    if (slot + 1 == items_.size()) {
        items_.pop_back();
    } else {
        items_[slot] = nullptr;
        ++holes_;
    }
    // Trims holes off the end, so the last slot is live unless the list is empty. From [A, B, C],
    // removing B leaves [A, null, C]; removing C then pops both C and the null, and holes_ is 0
    // again.
    while (!items_.empty() && items_.back() == nullptr) {
        items_.pop_back();
        --holes_;
    }
}

size_t ChildList::IndexOf(const Transform* child) const {
    // Closing the holes renumbers listSlot_, after which slot and live position are the same
    // number.
    Compact();
    return child->listSlot_;
}

void ChildList::Compact() const {
    if (holes_ == 0) {
        return;
    }
    size_t kept = 0;
    for (Transform* entry : items_) {
        if (entry != nullptr) {
            entry->listSlot_ = kept;
            items_[kept++] = entry;
        }
    }
    items_.resize(kept);
    holes_ = 0;
}

void Transform::AddListener(TransformListener& listener) {
    // Unlinking first keeps a listener from being chained twice. It has a single next pointer, so
    // it must leave one transform before it is added to another.
    RemoveListener(listener);
    listener.nextListener_ = listeners_;
    listeners_ = &listener;
}

void Transform::RemoveListener(TransformListener& listener) {
    for (TransformListener** at = &listeners_; *at != nullptr; at = &(*at)->nextListener_) {
        if (*at == &listener) {
            *at = listener.nextListener_;
            listener.nextListener_ = nullptr;
            return;
        }
    }
}

void Transform::TellListeners() const {
    for (TransformListener* listener = listeners_; listener != nullptr;) {
        // Read before the call, so that a listener may remove itself from inside OnTransformMoved.
        TransformListener* next = listener->nextListener_;
        listener->OnTransformMoved();
        listener = next;
    }
}

void Transform::MarkMoved() {
    ++version_;
    if (listeners_ != nullptr) {
        TellListeners();
    }
    if (children_.Empty()) {
        return;
    }
    // An explicit stack: hierarchies built at run time may be deeper than the call stack allows. The stack is kept
    // between calls, so that moving a parent every frame allocates nothing; nothing here calls back into game code.
    thread_local std::vector<Transform*> pending;
    // The buffer is shared by all calls on this thread, so a listener that moved a transform from
    // its callback could overwrite the walk in progress.
    pending.assign(children_.Items().begin(), children_.Items().end());
    while (!pending.empty()) {
        Transform* at = pending.back();
        pending.pop_back();
        ++at->version_;
        if (at->listeners_ != nullptr) {
            at->TellListeners();
        }
        const std::vector<Transform*>& children = at->children_.Items();
        pending.insert(pending.end(), children.begin(), children.end());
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

glm::mat4 Transform::LocalMatrix() const {
    return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1.0f), localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 matrix = LocalMatrix();
    for (const Transform* at = parent_; at != nullptr; at = at->parent_) {
        matrix = at->LocalMatrix() * matrix;
    }
    return matrix;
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
    Quat rotation = localRotation_;
    for (const Transform* at = parent_; at != nullptr; at = at->parent_) {
        rotation = glm::normalize(at->localRotation_ * rotation);
    }
    return rotation;
}

void Transform::SetRotation(const Quat& rotation) {
    // Solves parent * local = world for local.
    SetLocalRotation(parent_ == nullptr ? rotation : glm::inverse(parent_->Rotation()) * rotation);
}

Vec3 Transform::EulerAngles() const {
    return EulerFromQuat(Rotation());
}

void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

Vec3 Transform::LossyScale() const {
    Vec3 scale = localScale_;
    for (const Transform* at = parent_; at != nullptr; at = at->parent_) {
        scale = at->localScale_ * scale;
    }
    return scale;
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
    // Position and Rotation are world values, so delta is in world units either way: under a
    // parent of scale 2, a step of 1 changes the local position by 0.5.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat delta = QuatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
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
    // Swings the offset from the pivot: around (2, 0, 0) by 180 degrees about y, (3, 0, 0) becomes
    // (1, 0, 0). The rotation then takes the same turn.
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
    // Read while the old parent is still linked, because these values depend on the parent chain.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    Transform* oldParent = parent_;
    (oldParent != nullptr ? oldParent->children_ : owner_.GetWorld().RootList()).Remove(this);
    parent_ = parent;
    (parent != nullptr ? parent->children_ : owner_.GetWorld().RootList()).PushBack(this);
    if (worldPositionStays) {
        // Written straight to the fields rather than through the setters, so the whole change
        // reports one move.
        localPosition_ = parent == nullptr ? worldPosition : parent->InverseTransformPoint(worldPosition);
        localRotation_ =
            parent == nullptr ? worldRotation : glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
        const Vec3 parentScale = parent == nullptr ? Vec3(1) : parent->LossyScale();
        // A world scale of 6 under a parent of 2 gives 3. Where the parent's scale is 0 there is
        // no quotient, and the world scale is stored as it is.
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    MarkMoved();
    // Comes last because it may run component hooks, which then see the new parent and the final
    // pose.
    owner_.GetWorld().OnParentChanged(owner_, oldParent);
}

Transform& Transform::GetChild(size_t index) const {
    const std::vector<Transform*>& children = children_.Items();
    if (index >= children.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" + owner_.name + "'");
    }
    return *children[index];
}

size_t Transform::SiblingIndex() const {
    const ChildList& list = parent_ != nullptr ? parent_->children_ : owner_.GetWorld().RootList();
    return list.IndexOf(this);
}

void Transform::SetSiblingIndex(size_t index) {
    ChildList& list = parent_ != nullptr ? parent_->children_ : owner_.GetWorld().RootList();
    list.Remove(this);
    // index counts the siblings without this one: moving A to 1 in [A, B, C] inserts into [B, C]
    // and gives [B, A, C].
    list.Insert(index, this);
    owner_.GetWorld().NoteStructureChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<size_t>(-1));
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first child whose name matches at each level and does not go back to try a later
// namesake. An empty path returns this transform itself, and a trailing slash, as in "Panel/", is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : at->children_.Items()) {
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
