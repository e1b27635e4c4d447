/*
 * Plays a controller's states on a node hierarchy. Advance is the frame's entry: it binds node
 * names to nodes after a controller change, moves the play positions, picks a transition, writes
 * the blended pose and solves IK on top of it. Every motion, single clip or nested blend, is
 * flattened by CollectLeaves into weighted clips, which timing, events and pose all share.
 * Parameter values sit in values_ as floats, index for index with the controller's parameters, so
 * the two must be replaced together.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Clip.h"
#include "engine/anim/ClipEvents.h"
#include "engine/anim/Ik.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng::anim {

// ------------------------------------------------------------------ controller and parameters

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    // Setting the same controller again leaves its state, fade and parameters untouched.
    if (c == controller_) return;
    std::vector<float> values;
    if (c) {
        for (const ParameterDef& p : c->parameters) {
            float v = p.defaultValue;
            // The old index is looked up by name because the same parameter may sit at another
            // place in the new controller.
            if (controller_)
                if (int old = controller_->ParameterIndex(p.name); old >= 0 && controller_->parameters[old].type == p.type)
                    v = values_[old];
            values.push_back(v);
        }
    }
    Play next;
    if (c) {
        next.state = c->entry;
        if (controller_ && current_.state >= 0)
            if (int same = c->StateIndex(controller_->states[current_.state].name); same >= 0) {
                next.state = same;
                next.normalized = current_.normalized;
            }
    }
    // Replaced only now, as the steps above still read the old controller and values. A running
    // fade is dropped, since its state indices belong to the old controller, and clearing bound_
    // makes the next Advance bind again.
    controller_ = std::move(c);
    values_ = std::move(values);
    current_ = next;
    previous_ = {};
    fading_ = false;
    bound_ = false;
}

bool Animator::SetController(const std::string& name) {
    AnimationModule* m = Animation(engine());
    auto c = m ? m->controllers().Find(name) : nullptr;
    if (!c) {
        GM_WARN("animator on ", gameObject()->name(), ": no controller \"", name, "\"");
        return false;
    }
    SetController(std::move(c));
    return true;
}

void Animator::Warn(const std::string& name, const char* what) const {
    // Keyed by the name alone, so a name already logged for one reason is not logged for another.
    // This keeps calls made every frame from flooding the log.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    GM_WARN("animator on ", gameObject()->name(), ": ", what, " \"", name, "\"");
}

// Gives the index into values_, or -1 when there is no controller or no such parameter; callers
// must test it before indexing.
int Animator::Param(const std::string& name, bool warn) const {
    const int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i < 0 && warn) Warn(name, "no parameter");
    return i;
}

bool Animator::HasParameter(const std::string& name) const { return Param(name, false) >= 0; }

void Animator::SetFloat(const std::string& name, float v) {
    const int i = Param(name, true);
    if (i < 0) return;
    if (controller_->parameters[i].type != ParameterType::Float) return Warn(name, "not a float parameter:");
    values_[i] = v;
}

void Animator::SetInteger(const std::string& name, int v) {
    const int i = Param(name, true);
    if (i < 0) return;
    if (controller_->parameters[i].type != ParameterType::Int) return Warn(name, "not an int parameter:");
    values_[i] = static_cast<float>(v);
}

void Animator::SetBool(const std::string& name, bool v) {
    const int i = Param(name, true);
    if (i < 0) return;
    if (controller_->parameters[i].type != ParameterType::Bool) return Warn(name, "not a bool parameter:");
    values_[i] = v ? 1.f : 0.f;
}

void Animator::SetTrigger(const std::string& name) {
    const int i = Param(name, true);
    if (i < 0) return;
    if (controller_->parameters[i].type != ParameterType::Trigger) return Warn(name, "not a trigger:");
    values_[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    const int i = Param(name, true);
    // A parameter of another type is left alone without a warning.
    if (i >= 0 && controller_->parameters[i].type == ParameterType::Trigger) values_[i] = 0;
}

float Animator::GetFloat(const std::string& name) const {
    const int i = Param(name, true);
    // Getters do not check the type: reading an int parameter here gives its number as a float.
    return i < 0 ? 0.f : values_[i];
}
int Animator::GetInteger(const std::string& name) const {
    const int i = Param(name, true);
    return i < 0 ? 0 : static_cast<int>(std::lround(values_[i]));
}
bool Animator::GetBool(const std::string& name) const {
    const int i = Param(name, true);
    return i >= 0 && values_[i] != 0;
}

const std::string& Animator::currentState() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return controller_ && current_.state >= 0 ? controller_->states[current_.state].name : kNone;
}

// ------------------------------------------------------------------ states

void Animator::CollectLeaves(const Motion& m, float weight, std::vector<Leaf>& out) const {
    // Children with no weight are cut here, so a state at fade weight 0 adds no leaves.
    if (weight <= 0) return;
    if (!m.isBlend()) {
        // A motion without a resolved clip adds nothing, so the weights collected may sum to less
        // than the weight passed in; callers divide by the total.
        if (m.resolved) out.push_back({m.resolved.get(), weight});
        return;
    }
    const auto& kids = m.children;
    if (kids.empty()) return;
    const float v = values_[m.parameter];
    // Below the first threshold or above the last, the end child takes the whole weight; values
    // are not extrapolated. This also guarantees that the search below stops inside the list,
    // given thresholds in ascending order.
    if (v <= kids.front().first) return CollectLeaves(kids.front().second, weight, out);
    if (v >= kids.back().first) return CollectLeaves(kids.back().second, weight, out);
    std::size_t i = 1;
    while (kids[i].first < v) ++i;
    // With thresholds 0, 2 and 6 and a value of 3, i is 2 and k is (3 - 2) / (6 - 2) = 0.25, so
    // the child at 2 gets 0.75 of the weight and the child at 6 gets 0.25.
    const float k = (v - kids[i - 1].first) / (kids[i].first - kids[i - 1].first);
    CollectLeaves(kids[i - 1].second, weight * (1 - k), out);
    CollectLeaves(kids[i].second, weight * k, out);
}

// Weighted mean of the clip lengths at the present parameter values: a 1 s clip at 0.75 and a 2 s
// clip at 0.25 give 1.25 s. It is 0 when no clip resolves.
float Animator::StateLength(int state) const {
    std::vector<Leaf> leaves;
    CollectLeaves(controller_->states[state].motion, 1.f, leaves);
    float len = 0, total = 0;
    for (const Leaf& l : leaves) {
        len += l.clip->length * l.weight;
        total += l.weight;
    }
    return total > 0 ? len / total : 0.f;
}

float Animator::currentStateLength() const {
    if (!controller_ || current_.state < 0) return 0;
    // Both speeds count: a 1.2 s state at state speed 1.5 and animator speed 2 lasts 0.4 s. A
    // speed of 0 gives 0 rather than a division by zero.
    const float sp = std::abs(controller_->states[current_.state].speed * speed);
    return sp > 0 ? StateLength(current_.state) / sp : 0.f;
}

void Animator::AdvancePlay(Play& p, float step) {
    if (p.state < 0) return;
    const StateDef& s = controller_->states[p.state];
    const float len = StateLength(p.state);
    // The position is counted in plays, not seconds: a step of 0.1 s at state speed 2 over a
    // length of 0.8 s adds 0.25. Because all clips of a blend share this count, they stay in phase
    // though their lengths differ.
    const float dn = len > 0 ? step * s.speed / len : 0.f;
    // A zero length or a state speed of zero or less leaves the play where it is and fires
    // nothing.
    if (!(dn > 0)) return;
    const double from = p.normalized;
    p.normalized += dn;
    // Events come from the clip that weighs most at this blend, once per pass of it.
    std::vector<Leaf> leaves;
    CollectLeaves(s.motion, 1.f, leaves);
    const Leaf* main = nullptr;
    for (const Leaf& l : leaves)
        if (!main || l.weight > main->weight) main = &l;
    if (!main || main->clip->events.empty()) return;
    const Clip& clip = *main->clip;
    GameObject* self = gameObject();
    // The shared play count is turned into this clip's own seconds. It keeps growing past 1 as the
    // state repeats, so the span may cross the clip's end: 0.9 to 1.1 plays of a 2 s clip is 1.8 s
    // to 2.2 s.
    clip.ForEachEventBetween(from * clip.length, p.normalized * clip.length, [&](const ClipEvent& e) {
        ++fired_[e.function];
        // The quotes inside the name pair with those Warn adds, giving: no component answers clip
        // "A" calls "B".
        if (!SendClipEvent(*self, e)) Warn(clip.name + "\" calls \"" + e.function, "no component answers clip");
    });
}

bool Animator::Holds(const TransitionDef& t) const {
    // Exit time is in plays of the current state and stays satisfied once passed: 0.9 holds from
    // nine tenths of the first play onward, later repeats included.
    if (t.exitTime && current_.normalized < *t.exitTime) return false;
    for (const ConditionDef& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.op) {
            case ConditionOp::IfSet: ok = v != 0; break;
            case ConditionOp::IfNotSet: ok = v == 0; break;
            // Both sides are rounded because integers are stored as floats.
            case ConditionOp::Equals: ok = std::lround(v) == std::lround(c.value); break;
            case ConditionOp::NotEqual: ok = std::lround(v) != std::lround(c.value); break;
            case ConditionOp::Greater: ok = v > c.value; break;
            case ConditionOp::Less: ok = v < c.value; break;
        }
        if (!ok) return false;
    }
    // All conditions must hold; a transition with neither conditions nor exit time holds at once.
    return true;
}

void Animator::CheckTransitions() {
    // Nothing is tested during a fade, so a trigger set meanwhile stays set and can start a
    // transition once the fade ends.
    if (fading_ || current_.state < 0) return;
    const TransitionDef* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass)
        for (const TransitionDef& t : controller_->transitions) {
            // The first pass takes any-state transitions (from below 0), except those into the
            // current state, which would otherwise restart it for as long as their conditions
            // held. The second takes those leaving the current state, which may lead back to
            // itself.
            const bool fromHere = pass == 0 ? (t.from < 0 && t.to != current_.state) : t.from == current_.state;
            if (fromHere && Holds(t)) {
                chosen = &t;
                break;
            }
        }
    if (!chosen) return;
    // Only the chosen transition's triggers are spent; others stay set for a later check.
    for (const ConditionDef& c : chosen->conditions)
        if (controller_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter] = 0;
    if (chosen->duration > 0) {
        // The old state keeps its play position, so it goes on moving while it fades out.
        previous_ = current_;
        fading_ = true;
        fadeTime_ = 0;
        fadeDuration_ = chosen->duration;
    } else {
        previous_ = {};
    }
    current_ = {chosen->to, 0.0};
}

// ------------------------------------------------------------------ pose

void Animator::Bind() {
    bound_ = true;
    // The maps are keyed by clip address and sized to the node list, so they are rebuilt at each
    // binding.
    trackOfNode_.clear();
    auto bone = [this](const std::string& name) -> Ref<GameObject> {
        Transform* t = FindNode(*transform(), name);
        return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
    };
    headBone_ = bone(bones.head);
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 3; ++k) limbBones_[g][k] = bone(bones.limbs[g][k]);
    if (!controller_) return;
    for (const std::string& name : controller_->KeyedNodes()) {
        // A node bound earlier keeps its first recorded rest pose; by now it may stand in an
        // animated pose, which must not become the rest.
        if (nodeIndex_.count(name)) continue;
        Transform* t = FindNode(*transform(), name);
        if (!t) {
            Warn(name, "no node");
            continue;
        }
        nodeIndex_[name] = static_cast<int>(nodes_.size());
        nodes_.push_back({t->gameObject(), t->localPosition(), t->localRotation(), t->localScale()});
    }
    std::vector<Leaf> all;
    std::vector<const Motion*> todo;
    for (auto& s : controller_->states) todo.push_back(&s.motion);
    // Walks nested blends with an explicit stack. A clip used by several states is mapped once,
    // and nodes it does not key keep -1.
    while (!todo.empty()) {
        const Motion* m = todo.back();
        todo.pop_back();
        for (auto& [th, child] : m->children) todo.push_back(&child);
        if (!m->resolved || trackOfNode_.count(m->resolved.get())) continue;
        std::vector<int> map(nodes_.size(), -1);
        for (std::size_t k = 0; k < m->resolved->tracks.size(); ++k)
            if (auto it = nodeIndex_.find(m->resolved->tracks[k].node); it != nodeIndex_.end())
                map[it->second] = static_cast<int>(k);
        trackOfNode_[m->resolved.get()] = std::move(map);
    }
}

void Animator::WritePose() {
    scratch_.clear();
    // Share of the current state: 0.1 s into a 0.4 s fade it is 0.25, leaving 0.75 to the previous
    // one. On the frame a fade starts it is 0, so the pose does not jump.
    const float w = fading_ && fadeDuration_ > 0 ? std::clamp(fadeTime_ / fadeDuration_, 0.f, 1.f) : 1.f;
    if (current_.state >= 0) CollectLeaves(controller_->states[current_.state].motion, w, scratch_);
    // Leaves from this index on belong to the previous state and are sampled at its play position.
    const std::size_t fromPrevious = scratch_.size();
    if (fading_ && previous_.state >= 0) CollectLeaves(controller_->states[previous_.state].motion, 1 - w, scratch_);
    if (scratch_.empty()) return;
    float total = 0;
    for (const Leaf& l : scratch_) total += l.weight;
    std::vector<const std::vector<int>*> maps;
    maps.reserve(scratch_.size());
    for (const Leaf& l : scratch_) {
        auto it = trackOfNode_.find(l.clip);
        maps.push_back(it == trackOfNode_.end() ? nullptr : &it->second);
    }
    // Every bound node is written, keyed by the playing clips or not, so a node moved only by
    // another state returns to its rest pose.
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        GameObject* go = nodes_[n].node.Get();
        if (!go) continue;
        const NodeBinding& b = nodes_[n];
        Vec3 pos{0.f}, scale{0.f};
        Quat rot{0, 0, 0, 0};
        for (std::size_t i = 0; i < scratch_.size(); ++i) {
            const Leaf& l = scratch_[i];
            const Play& play = i < fromPrevious ? current_ : previous_;
            // Dividing by the total makes the shares sum to 1 even where a motion had no clip, so
            // the pose is not shrunk towards zero.
            const float k = l.weight / total;
            const std::vector<int>* map = maps[i];
            const int track = map && n < map->size() ? (*map)[n] : -1;
            NodePose p;
            if (track >= 0) p = l.clip->Sample(l.clip->tracks[track], l.clip->LocalTime(play.normalized * l.clip->length));
            // A channel the clip does not key counts as the rest value at that clip's share.
            pos += k * p.position.value_or(b.restPosition);
            scale += k * p.scale.value_or(b.restScale);
            Quat q = p.rotation.value_or(b.restRotation);
            // q and -q are the same rotation, but summed with opposite signs they would cancel;
            // each is flipped to the side of the sum so far.
            if (glm::dot(q, rot) < 0) q = -q;
            rot = Quat(rot.w + k * q.w, rot.x + k * q.x, rot.y + k * q.y, rot.z + k * q.z);
        }
        Transform* t = go->transform();
        t->setLocalPosition(pos);
        // The weighted sum is not of unit length and must be normalized; a sum near zero has no
        // direction, so the rest rotation is used.
        t->setLocalRotation(glm::length(rot) > 1e-6f ? glm::normalize(rot) : b.restRotation);
        t->setLocalScale(scale);
    }
}

// ------------------------------------------------------------------ IK

void Animator::SetLookAtWeight(float weight, float clamp) {
    lookAtWeight_ = std::clamp(weight, 0.f, 1.f);
    lookAtClamp_ = std::clamp(clamp, 0.f, 1.f);
}
void Animator::SetLookAtPosition(const Vec3& p) { lookAtPosition_ = p; }
void Animator::SetIKPositionWeight(IkGoal g, float w) { goals_[static_cast<int>(g)].positionWeight = std::clamp(w, 0.f, 1.f); }
void Animator::SetIKRotationWeight(IkGoal g, float w) { goals_[static_cast<int>(g)].rotationWeight = std::clamp(w, 0.f, 1.f); }
void Animator::SetIKPosition(IkGoal g, const Vec3& p) { goals_[static_cast<int>(g)].position = p; }
void Animator::SetIKRotation(IkGoal g, const Quat& q) { goals_[static_cast<int>(g)].rotation = q; }

void Animator::SolveIk() {
    // Weights start at 0 each frame, so a goal lets go as soon as no receiver asks for it. Target
    // positions and rotations are kept.
    lookAtWeight_ = 0;
    for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0;
    std::vector<AnimatorIkReceiver*> receivers;
    for (auto* c : gameObject()->GetComponents<Component>())
        if (c->isActiveAndEnabled())
            if (auto* r = dynamic_cast<AnimatorIkReceiver*>(c)) receivers.push_back(r);
    if (receivers.empty()) {
        appliedLookAt_ = 0;
        return;
    }
    // All receivers run before anything is solved; where two set the same goal, the later one
    // wins.
    for (auto* r : receivers) r->OnAnimatorIK();
    appliedLookAt_ = lookAtWeight_;
    Transform& root = *transform();
    if (lookAtWeight_ > 0)
        if (GameObject* head = headBone_.Get()) SolveLookAt(*head->transform(), lookAtPosition_, lookAtWeight_, lookAtClamp_);
    for (int g = 0; g < 4; ++g) {
        const Goal& goal = goals_[g];
        // Goals nobody asked for are skipped before the bone test, so a rig without those limbs
        // gives no warning.
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        GameObject* upper = limbBones_[g][0].Get();
        GameObject* lower = limbBones_[g][1].Get();
        GameObject* end = limbBones_[g][2].Get();
        if (!upper || !lower || !end) {
            Warn(bones.limbs[g][2], "no limb for the IK goal at");
            continue;
        }
        // Knees bend forward and elbows backward about the character's right axis.
        const Vec3 hinge = root.right() * (g < 2 ? 1.f : -1.f);
        SolveTwoBone(*upper->transform(), *lower->transform(), *end->transform(), goal.position, goal.positionWeight,
                     goal.rotation, goal.rotationWeight, hinge);
    }
}

// ------------------------------------------------------------------ frame

void Animator::Advance(float dt) {
    if (!controller_) return;
    if (!bound_) Bind();
    // The fade runs on this scaled step too: at speed 2 a 0.4 s fade takes 0.2 s of game time.
    const float step = dt * speed;
    if (step > 0) {
        AdvancePlay(current_, step);
        if (fading_) {
            AdvancePlay(previous_, step);
            fadeTime_ += step;
            if (fadeTime_ >= fadeDuration_) {
                fading_ = false;
                previous_ = {};
            }
        }
        // Comes after the fade's end is handled, so the next transition can start in the same
        // frame.
        CheckTransitions();
    }
    // Pose and IK run even when the step is 0, so IK targets are still followed while the
    // animation stands still. The pose must come first, since it overwrites the nodes that IK then
    // adjusts.
    WritePose();
    SolveIk();
}

void Animator::OnEnable() {
    if (AnimationModule* m = Animation(engine())) m->Register(this);
}

void Animator::OnDisable() {
    // Looks the module up without adding one, unlike OnEnable: with no module there is nothing to
    // leave.
    if (AnimationModule* m = engine().GetModule<AnimationModule>()) m->Unregister(this);
}

}  // namespace eng::anim
