/*
 * Turns the raw clock sums gathered during frames into report lines. Sums stay in clock ticks
 * until Micros converts them here, so adding them up loses no precision.
 */
#include "engine/core/FrameProfile.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace eng {

namespace {

double Micros(FrameProfile::Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

std::string Readable(const std::type_index& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    // Keeps what follows the last "::", so eng::PhysicsWorld gives PhysicsWorld; same-named types
    // from two namespaces stay separate lines.
    if (const auto colon = out.rfind("::"); colon != std::string::npos) out = out.substr(colon + 2);
    return out;
}

}  // namespace

const char* FrameProfile::PhaseName(Phase p) {
    switch (p) {
        case Phase::Starts: return "Start";
        case Phase::FixedSteps: return "fixed steps";
        case Phase::Update: return "Update";
        case Phase::Routines: return "routines";
        case Phase::Invokes: return "delayed calls";
        case Phase::ModulesUpdate: return "modules Update";
        case Phase::LateUpdate: return "LateUpdate";
        case Phase::ModulesLate: return "modules LateUpdate";
        case Phase::EndOfFrame: return "end of frame";
        // Count is only the array size, listed so the switch covers the whole enum.
        case Phase::Count: break;
    }
    return "?";
}

void FrameProfile::Reset() {
    for (auto& p : phases_) p = {};
    modules_.clear();
    components_.clear();
    frames_ = 0;
    // Keeps the reserved capacity; detailed is left as set.
    frameMicros.clear();
}

std::vector<FrameProfile::Line> FrameProfile::Phases() const {
    std::vector<Line> out;
    // Enum values index phases_, and calls holds the frame count, not timer runs.
    for (int i = 0; i < static_cast<int>(Phase::Count); ++i)
        out.push_back({PhaseName(static_cast<Phase>(i)), Micros(phases_[i]), frames_});
    return out;
}

std::vector<FrameProfile::Line> FrameProfile::Sorted(const std::unordered_map<std::type_index, Sum>& map) {
    std::vector<Line> out;
    for (const auto& [type, sum] : map) out.push_back({Readable(type), Micros(sum.time), sum.calls});
    // Map order is unspecified, so equal times may come out in any order.
    std::sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.micros > b.micros; });
    return out;
}

std::vector<FrameProfile::Line> FrameProfile::Modules() const { return Sorted(modules_); }
std::vector<FrameProfile::Line> FrameProfile::Components() const { return Sorted(components_); }

}  // namespace eng
