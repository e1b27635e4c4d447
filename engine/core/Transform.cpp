/*
 * Keeps a tree of local poses and derives world poses by walking up the parents on each call, with
 * nothing cached. Pose and parent changes end in Touch, which stamps the transform from a running
 * clock; Stamp then carries the same value down to watched descendants and lists them for their
 * follower. The count watchedBelow_ steers that walk, so it has to stay exact whenever watches or
 * parents change.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"

namespace eng {

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

// Each path step looks at direct children only and takes the first of equal names, without going
// back to try a later twin. Empty parts are skipped, so "/A//B" finds the same transform as "A/B",
// and an empty path returns this one.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index counts the siblings without this one: moving A to 1 in A, B, C first leaves B, C and
// then gives B, A, C. Clamping after the erase makes the shortened list's end the highest
// position.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachChild(Transform* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    const bool wasActive = owner_->activeInHierarchy();
    // The world pose is read while the old parent is still linked; later it would come from the
    // new one.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    // The subtree's watches move from the old chain of parents to the new one.
    const int watched = watchedBelow_;
    // AddWatched climbs from parent_, so the old chain gives up its count before parent_ changes
    // and the new chain gains it afterwards.
    if (watched) AddWatched(-watched, false);
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (watched) AddWatched(watched, false);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1.f};
        // A world scale of 3 under a parent scale of 2 becomes 1.5 locally; on an axis where the
        // parent's scale is 0 the world value is taken undivided.
        localScale_ = Vec3{ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    Touch();
    owner_->RefreshActiveInHierarchy();
    owner_->OnParentChanged(wasActive);
}

Transform::~Transform() {
    if (listedMoved_ && moved_) std::erase(moved_->list, this);
}

void Transform::Watch(MovedTransforms* moved) {
    AddWatched(1, true);
    if (moved && moved != moved_) {
        if (listedMoved_ && moved_) std::erase(moved_->list, this);
        listedMoved_ = false;
        moved_ = moved;
    }
}

void Transform::Unwatch() {
    AddWatched(-1, true);
    // While other watches remain, the transform keeps its place in the follower's list.
    if (watch_ > 0) return;
    if (listedMoved_ && moved_) std::erase(moved_->list, this);
    listedMoved_ = false;
    moved_ = nullptr;
}

void Transform::Stamp(std::uint64_t stamp) {
    changeStamp_ = stamp;
    if (watch_ > 0) {
        watchedClock_ = stamp;
        if (moved_ && !listedMoved_) {
            listedMoved_ = true;
            moved_->list.push_back(this);
        }
    }
    if (watchedBelow_ == watch_) return;  // nothing watched further down
    for (Transform* c : children_)
        if (c->watchedBelow_ > 0) c->Stamp(stamp);
}

void Transform::AddWatched(int n, bool own) {
    if (own) watch_ += n;
    // SetParent moves the whole count, this transform's own watches included, along the chain.
    for (Transform* t = own ? this : parent_; t; t = t->parent_) t->watchedBelow_ += n;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    Vec3 d = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it
    // was.
    if (glm::length(d) < 1e-6f) return;
    setRotation(LookRotation(d, up));
}

}  // namespace eng
