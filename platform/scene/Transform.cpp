/*
 * Stores each object's pose relative to its parent and works out world values on demand by walking
 * the parent chain, so no world pose is cached. World setters convert their input into the
 * parent's space, write the local fields and then call Changed(), which stamps a version and tells
 * the Lifecycle. SetParent changes the hierarchy, keeping parent_ and children_ in agreement and
 * carrying scene membership along with the link.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"

namespace platform {
namespace {
// Shared by all transforms, so a new stamp is larger than every stamp given before it, whichever
// object that was on.
uint64_t g_poseCounter = 0;
}

// Call this after the local fields are written, since a listener may read the pose during the
// call. Descendants get no stamp of their own; poseVersion() finds the change through their
// ancestors.
void Transform::Changed() {
    version_ = ++g_poseCounter;
    if (Lifecycle* l = Lifecycle::CurrentOrNull(); l && gameObject().inWorld_) l->TransformChanged(*this);
}

// The newest stamp on the path to the root. With 3 here and 7 on the parent the result is 7; the
// next write to either one gives a still larger number. SetParent stamps too, so moving under
// ancestors with old stamps also raises the result.
uint64_t Transform::poseVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_)
        v = std::max(v, t->version_);
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalised on each write so that rounding from repeated Rotate calls can't build up.
    localRotation_ = q.normalized();
    Changed();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left, so a point passes through this transform first and
    // the root last.
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::position() const {
    // localPosition_ is already in the parent's space, so this transform's own rotation and scale
    // play no part.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// Multiplies the scales axis by axis and ignores rotations, so it's exact only where no rotated
// child sits under an unevenly scaled ancestor. A scale of 2 under a parent of 3 gives 6.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    // With an unrotated root parent at x = 10 and scale 2, a world x of 14 is stored as (14 - 10)
    // / 2 = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse has to be applied from the left.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    Changed();
}

// Both parts depend only on the parent, so their order is free. The single Changed() gives one
// notification, and no listener sees the new position with the old rotation.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    Changed();
}

void Transform::SetForward(const Vector3& f) {
    // The limit is on the squared length: vectors shorter than about 1e-5 have no usable
    // direction.
    if (f.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(f, Vector3::up()));
}

void Transform::SetUp(const Vector3& u) {
    if (u.sqrMagnitude() < 1e-10f) return;
    // Measured from the world's up axis, not the current one, so the old rotation is replaced,
    // including any turn about u.
    SetRotation(Quaternion::FromToRotation(Vector3::up(), u));
}

void Transform::SetRight(const Vector3& r) {
    if (r.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::FromToRotation(Vector3::right(), r));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 v = localRotation_ * Vector3::Scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(v) : v;
}

// Undoes the ancestors first, root outermost, then this transform in the reverse order of
// TransformPoint: position, rotation, scale.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to 0 has lost its coordinate, so it comes back as 0 instead of infinity or
    // NaN.
    auto div = [](float a, float s) { return s == 0.f ? 0.f : a / s; };
    return Vector3(div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

// Like TransformPoint but without positions, so it suits offsets. Unlike TransformDirection, scale
// changes the length.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Vector3::Scale(v, localScale_);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 r = Quaternion::Inverse(localRotation_) * local;
    auto div = [](float a, float s) { return s == 0.f ? 0.f : a / s; };
    return Vector3(div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z));
}

void Transform::Translate(const Vector3& delta, Space space) {
    // A Self delta is turned but not scaled: (0, 0, 1) moves one world unit forward even under a
    // parent of scale 2.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point, then gives the object the same turn. Half a turn about up
    // around the origin takes (1, 0, 0) to (-1, 0, 0).
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// Clears both sides of the link without a stamp or notification; the caller has to follow up with
// Changed().
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    // Nothing is stamped here, and the place among the siblings stays.
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return; // a transform can't become its own descendant
    // Read before the link changes, because all three depend on the old parent.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * r).normalized() : r;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
        // A world scale of 6 under a parent whose total is 3 becomes 2; a parent axis of 0 gives
        // 0.
        localScale_ = Vector3(div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z));
    }
    GameObject& g = gameObject();
    // A root moved under a kept or scene object takes its owner's scene.
    if (parent_) {
        g.scene_ = parent_->gameObject().scene_;
        g.keptAcrossLoads_ = parent_->gameObject().keptAcrossLoads_;
    }
    Changed();
    // Comes last, once link, pose and scene are settled, and passes on the object's own active
    // flag unchanged.
    if (g.inWorld_ && !g.removing_) g.SetActiveInternal(g.activeSelf_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// For "a/b" the first pass matches "a" and leaves "b" for the second. Of equal names only the
// first sibling is followed, with no return to the others if the rest of the path fails. An empty
// path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == part && !c->gameObject().isRemoving()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // Iterates over a copy, since each SetParent call erases an entry from children_.
    auto kids = children_;
    for (Transform* c : kids)
        c->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts positions after this one is taken out: moving a to 1 in [a, b, c] gives [b,
    // a, c]. SetAsLastSibling relies on the clamp.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

} // namespace platform
