#pragma once
// Position, rotation and scale of a scene object, local to its parent, in a tree.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Transform;

// The watched transforms stamped since their follower last took the list, each once, in the
// order they first moved.
struct MovedTransforms {
    std::vector<Transform*> list;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    // Finds a descendant by a slash-separated name path ("Panel/Button").
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Reparents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) {
        localRotation_ = Euler(e);
        Touch();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.f)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.f)); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void Rotate(const Vec3& eulerDegrees) {
        localRotation_ = glm::normalize(localRotation_ * Euler(eulerDegrees));
        Touch();
    }
    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3{0, 1, 0});

    // Change stamps: every change to a transform's local pose or parent takes a fresh value of
    // one running clock, so a reader that remembers the clock can tell what moved since without
    // comparing poses. A watched transform (one the physics world follows) is stamped whenever
    // its world pose changes, a parent's move included; the walk that does so only enters
    // branches holding watched transforms, so moving a box costs the same whatever it holds. Any
    // other transform reads its world pose's stamp up its chain of parents when asked.
    std::uint64_t changeStamp() const {
        if (watch_ > 0) return changeStamp_;
        std::uint64_t s = changeStamp_;
        for (const Transform* p = parent_; p; p = p->parent_) s = s > p->changeStamp_ ? s : p->changeStamp_;
        return s;
    }
    static std::uint64_t ChangeClock() { return changeClock_; }
    // The latest stamp given to a watched transform: nothing watched moved since a reader's
    // remembered clock while this is not above it.
    static std::uint64_t WatchedClock() { return watchedClock_; }
    // Watches are counted: each Watch is undone by one Unwatch. A watch may name the list its
    // follower takes moved transforms from (one list per transform: the latest named).
    void Watch(MovedTransforms* moved = nullptr);
    void Unwatch();
    // Clears the mark of a transform taken from its moved list: its next stamp lists it again.
    void TakenFromMoved() { listedMoved_ = false; }

private:
    friend class GameObject;
    friend class Engine;
    void DetachChild(Transform* c);
    void Touch() { Stamp(++changeClock_); }
    void Stamp(std::uint64_t stamp);
    // Counts n more watches on this transform (own) or in its subtree, up the chain of parents.
    void AddWatched(int n, bool own);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.f};
    Quat localRotation_ = kIdentityQuat;
    Vec3 localScale_{1.f};
    std::uint64_t changeStamp_ = 0;
    int watch_ = 0;         // watches on this transform
    int watchedBelow_ = 0;  // watches on this transform and its descendants
    MovedTransforms* moved_ = nullptr;  // where a stamp lists it, while watched
    bool listedMoved_ = false;          // in moved_'s list
    static inline std::uint64_t changeClock_ = 0;
    static inline std::uint64_t watchedClock_ = 0;
};

}  // namespace eng
