#pragma once
// Where the frames' time goes, for benchmarks: attached to an engine (Engine::SetFrameProfile),
// it keeps each frame's wall time and adds up that of each phase of Step and, when detailed, of
// each module's hooks by module type and of the components' FixedUpdate, Update and LateUpdate
// by component type (the detail costs two clock reads a call). Detached (the default), the frame
// loop only tests one pointer per phase.
#include <chrono>
#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Starts, FixedSteps, Update, Routines, Invokes, ModulesUpdate, LateUpdate, ModulesLate, EndOfFrame, Count };

    struct Line {
        std::string name;      // "phase Update", "module PhysicsWorld", "component Customer"
        double micros = 0;     // summed over the frames profiled
        std::int64_t calls = 0;
    };

    bool detailed = true;            // modules and components timed one by one
    std::vector<double> frameMicros;  // each frame's wall time, in order (reserve it ahead)

    void AddFrame(Clock::duration d) { frameMicros.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    void AddPhase(Phase p, Clock::duration d) { phases_[static_cast<int>(p)] += d; }
    void AddModule(const std::type_index& type, Clock::duration d) { Add(modules_, type, d); }
    void AddComponent(const std::type_index& type, Clock::duration d) { Add(components_, type, d); }
    void CountFrame() { ++frames_; }

    std::int64_t frames() const { return frames_; }
    void Reset();
    // Every phase in frame order, then the modules and the component types, largest first.
    std::vector<Line> Phases() const;
    std::vector<Line> Modules() const;
    std::vector<Line> Components() const;

    static const char* PhaseName(Phase p);

private:
    struct Sum {
        Clock::duration time{};
        std::int64_t calls = 0;
    };
    static void Add(std::unordered_map<std::type_index, Sum>& map, const std::type_index& type, Clock::duration d) {
        Sum& s = map[type];
        s.time += d;
        ++s.calls;
    }
    static std::vector<Line> Sorted(const std::unordered_map<std::type_index, Sum>& map);

    Clock::duration phases_[static_cast<int>(Phase::Count)]{};
    std::unordered_map<std::type_index, Sum> modules_, components_;
    std::int64_t frames_ = 0;
};

// Adds the time from its construction to its end to a phase; does nothing without a profile.
class PhaseTimer {
public:
    PhaseTimer(FrameProfile* profile, FrameProfile::Phase phase)
        : profile_(profile), phase_(phase), start_(profile ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point{}) {}
    ~PhaseTimer() {
        if (profile_) profile_->AddPhase(phase_, FrameProfile::Clock::now() - start_);
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    FrameProfile* profile_;
    FrameProfile::Phase phase_;
    FrameProfile::Clock::time_point start_;
};

}  // namespace eng
