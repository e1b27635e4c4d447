#pragma once
// Plays clips of the content by name on its object and the nodes below it, on game time (or, with
// unscaledTime, real time; the animation module advances it after the frame's Update, routines
// and tweens), headless too.
// One clip plays at a time. A clip that does not loop stops at its end, holding its last pose.
// Its events are sent to the components of the player's object.
//
//   enable: plays `clip` when `playAutomatically`.   disable: stops.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::anim {

class ClipPlayer : public Component {
public:
    // Template values.
    std::string clip;                 // the default clip
    bool playAutomatically = false;   // play `clip` whenever enabled
    bool unscaledTime = false;        // advance on real time (interface clips), not game time

    // Starts the clip from its beginning and stops any other; a clip already playing goes on.
    // An unknown name is logged and changes nothing; false then.
    bool Play(const std::string& name);
    bool Play() { return Play(clip); }
    // Stops playing and rewinds; the pose stays where it is.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const { return playing_ && current_ && current_->name == name; }
    bool isPlaying() const { return playing_; }
    // The clip playing (or last played), "" before any.
    const std::string& currentClip() const;
    // Seconds since the current clip started.
    double time() const { return time_; }
    // Shows the clip's pose at `seconds` at once, without playing it or sending events.
    bool Sample(const std::string& name, float seconds);

    // Advances by dt game seconds (the animation module calls this once a frame while it plays).
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Ref<GameObject> node;
        const ClipTrack* track;
    };
    std::shared_ptr<const Clip> Resolve(const std::string& name) const;
    std::vector<Binding> Bind(const Clip& c) const;
    void Pose(const Clip& c, const std::vector<Binding>& bindings, float localTime);

    std::shared_ptr<const Clip> current_;
    std::vector<Binding> bindings_;
    double time_ = 0;
    bool playing_ = false;
};

}  // namespace eng::anim
