/*
 * Plays one named clip at a time by posing the nodes its tracks name. Play looks the clip up,
 * binds its tracks to nodes and registers with the animation module, whose Advance calls then move
 * time on, pose the nodes and send the events passed. Reaching the end, stopping or being disabled
 * unregisters the player again.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimationModule.h"
#include "engine/anim/ClipEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng::anim {

std::shared_ptr<const Clip> ClipPlayer::Resolve(const std::string& name) const {
    AnimationModule* m = Animation(engine());
    auto c = m ? m->clips().Shared(name) : nullptr;
    if (!c) GM_WARN("clip player on ", gameObject()->name(), ": no clip \"", name, "\"");
    return c;
}

// The bindings point into the clip's own track list, so the clip must outlive them: current_ does
// that for bindings_, and a local pointer does in Sample. A track without a node is logged and
// skipped.
std::vector<ClipPlayer::Binding> ClipPlayer::Bind(const Clip& c) const {
    std::vector<Binding> bindings;
    for (const ClipTrack& track : c.tracks) {
        Transform* node = FindNode(*transform(), track.node);
        if (!node) {
            GM_WARN("clip \"", c.name, "\" on ", gameObject()->name(), ": no node \"", track.node, "\"");
            continue;
        }
        bindings.push_back({node->gameObject(), &track});
    }
    return bindings;
}

void ClipPlayer::Pose(const Clip& c, const std::vector<Binding>& bindings, float localTime) {
    // The node is looked up through its Ref on each pose, so one that is gone is passed over.
    for (const Binding& b : bindings)
        if (GameObject* node = b.node.Get()) ApplyPose(*node->transform(), c.Sample(*b.track, localTime));
}

bool ClipPlayer::Play(const std::string& name) {
    // Calling this every frame with the same name does not restart the clip.
    if (playing_ && current_ && current_->name == name) return true;
    auto c = Resolve(name);
    if (!c) return false;
    current_ = std::move(c);
    bindings_ = Bind(*current_);
    time_ = 0;
    playing_ = true;
    // While disabled, the player is only marked as playing; OnEnable registers it later.
    if (isActiveAndEnabled())
        if (AnimationModule* m = Animation(engine())) m->Register(this);
    return true;
}

void ClipPlayer::Stop() {
    playing_ = false;
    time_ = 0;
    // The module advances playing clips only.
    if (AnimationModule* m = engine().GetModule<AnimationModule>()) m->Unregister(this);
}

void ClipPlayer::Stop(const std::string& name) {
    if (current_ && current_->name == name) Stop();
}

const std::string& ClipPlayer::currentClip() const {
    static const std::string kNone;
    return current_ ? current_->name : kNone;
}

// Uses its own clip and bindings, so a clip that is playing keeps its time and state.
bool ClipPlayer::Sample(const std::string& name, float seconds) {
    auto c = Resolve(name);
    if (!c) return false;
    const std::vector<Binding> bindings = Bind(*c);
    Pose(*c, bindings, c->LocalTime(seconds));
    return true;
}

void ClipPlayer::Advance(float dt) {
    if (!playing_ || !current_ || dt <= 0) return;
    const std::shared_ptr<const Clip> c = current_;  // an event may play another clip
    const double from = time_;
    time_ += dt;
    const double to = time_;
    Pose(*c, bindings_, c->LocalTime(to));
    // The end is settled before the events go out. A method called by the last event may then Play
    // this same clip again, and that start is not undone afterwards.
    if (!c->loop && to >= c->length) {
        playing_ = false;
        if (AnimationModule* m = engine().GetModule<AnimationModule>()) m->Unregister(this);
    }
    GameObject* self = gameObject();
    c->ForEachEventBetween(from, to, [&](const ClipEvent& e) {
        if (!SendClipEvent(*self, e))
            GM_WARN("clip \"", c->name, "\" on ", self->name(), ": no component has \"", e.function, "\"");
    });
}

void ClipPlayer::OnEnable() {
    if (playAutomatically && !clip.empty()) Play(clip);
    if (playing_)  // also a clip played while disabled
        if (AnimationModule* m = Animation(engine())) m->Register(this);
}

void ClipPlayer::OnDisable() {
    Stop();
    if (AnimationModule* m = engine().GetModule<AnimationModule>()) m->Unregister(this);
}

}  // namespace eng::anim
