#pragma once
// Drives a character's nodes from an animator controller: parameters set by the game, the
// current state's clip or blend sampled on game time, cross-fades on transitions, clip events
// sent to the components of the animator's object, then an IK pass.
//
// Each frame (the animation module, after the frame's Update): states advance by the frame's
// game time x `speed` x the state's speed (nothing moves and no event fires at time scale 0);
// events of the current state and of a state fading out fire once per pass; then, unless a
// fade is running, the first transition that holds starts (any-state ones first), consuming the
// triggers it tested; the pose is written; then components deriving from AnimatorIkReceiver get
// OnAnimatorIK to set IK goals, and the head look-at and the limb goals are solved.
//   enable: joins the animation module; the pose starts from the nodes' current (rest) pose.
//   disable: leaves it; state and parameters are kept.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng::anim {

enum class IkGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// The rig's bones the IK pass moves, by node name.
struct HumanBones {
    std::string head = "Head";
    // Upper, lower and end bone of each goal, in IkGoal order.
    std::array<std::array<std::string, 3>, 4> limbs{{{"LeftUpperLeg", "LeftLowerLeg", "LeftFoot"},
                                                     {"RightUpperLeg", "RightLowerLeg", "RightFoot"},
                                                     {"LeftUpperArm", "LeftLowerArm", "LeftHand"},
                                                     {"RightUpperArm", "RightLowerArm", "RightHand"}}};
};

// A component of the animator's object that sets IK goals each frame, after the pose.
class AnimatorIkReceiver {
public:
    virtual ~AnimatorIkReceiver() = default;
    virtual void OnAnimatorIK() = 0;
};

class Animator : public Component {
public:
    float speed = 1;   // playback speed of every state
    HumanBones bones;

    // Swaps the controller, keeping the value of each parameter the new one also has (same name
    // and type); a state of the same name goes on at the same point, else the entry state starts.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // By name from the content's controllers; an unknown name is logged and changes nothing.
    bool SetController(const std::string& name);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters by name; an unknown name or a wrong type is logged (once per name) and ignored.
    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;  // also a trigger's state
    bool HasParameter(const std::string& name) const;

    // The current state ("" without a controller), its play count (normalized time) and whether
    // a cross-fade is running.
    const std::string& currentState() const;
    double normalizedTime() const { return current_.normalized; }
    bool IsInTransition() const { return fading_; }
    // Length in seconds of the current state at its present blend (clip length / state speed).
    float currentStateLength() const;
    // Clip events fired so far, by function name.
    const std::map<std::string, int>& firedEvents() const { return fired_; }

    // IK goals, for OnAnimatorIK (cleared before it every frame).
    void SetLookAtWeight(float weight, float clamp = 0.5f);
    void SetLookAtPosition(const Vec3& p);
    void SetIKPositionWeight(IkGoal g, float w);
    void SetIKRotationWeight(IkGoal g, float w);
    void SetIKPosition(IkGoal g, const Vec3& p);
    void SetIKRotation(IkGoal g, const Quat& q);
    // The look-at weight applied in the last frame.
    float appliedLookAtWeight() const { return appliedLookAt_; }

    // One frame of dt game seconds (the animation module calls this).
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Play {
        int state = -1;
        double normalized = 0;
    };
    struct Leaf {
        const Clip* clip;
        float weight;
    };
    struct NodeBinding {
        Ref<GameObject> node;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale;
    };
    struct Goal {
        float positionWeight = 0, rotationWeight = 0;
        Vec3 position{0.f};
        Quat rotation = kIdentityQuat;
    };

    int Param(const std::string& name, bool warn) const;
    void Warn(const std::string& name, const char* what) const;
    void Bind();
    void CollectLeaves(const Motion& m, float weight, std::vector<Leaf>& out) const;
    float StateLength(int state) const;
    void AdvancePlay(Play& p, float step);
    bool Holds(const TransitionDef& t) const;
    void CheckTransitions();
    void WritePose();
    void SolveIk();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    Play current_, previous_;
    bool fading_ = false;
    float fadeTime_ = 0, fadeDuration_ = 0;
    std::vector<NodeBinding> nodes_;
    std::map<std::string, int> nodeIndex_;
    std::map<const Clip*, std::vector<int>> trackOfNode_;  // per clip, per node: track index or -1
    bool bound_ = false;
    std::map<std::string, int> fired_;
    mutable std::vector<std::string> warned_;
    // IK
    float lookAtWeight_ = 0, lookAtClamp_ = 0.5f, appliedLookAt_ = 0;
    Vec3 lookAtPosition_{0.f};
    std::array<Goal, 4> goals_{};
    std::vector<Leaf> scratch_;
    // The IK bones, found when bound (null where the rig lacks one).
    Ref<GameObject> headBone_;
    std::array<std::array<Ref<GameObject>, 3>, 4> limbBones_{};
};

}  // namespace eng::anim
