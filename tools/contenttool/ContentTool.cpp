// Tools for the content's authors, run by hand over assets/ (GARMORA_ASSETS_DIR to point
// elsewhere). Each value of the game lives once in its content file, so what the authors once
// copied by hand between objects needs no tool here; what is left is laying out and checking.
//
//   garmora_contenttool hangers FURNITURE RACK N [--write]
//       N hangers evenly between the two end hangers of rack RACK (its index) of FURNITURE in
//       furniture/racks.json: their positions printed, one "x y z" line each; with --write the
//       rack's hanger row becomes the two ends and the N between (its capacity N + 2).
//   garmora_contenttool layer NAME
//       Which objects of the gameplay scene, as it starts, are on the layer NAME.
//
// Exit code 0 on success, 1 when the content refuses the request, 2 for a bad command line.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/physics/Layers.h"
#include "scene/GameScenes.h"

namespace {

namespace fs = std::filesystem;
using eng::json::Json;

int Usage() {
    std::fprintf(stderr,
                 "usage: garmora_contenttool hangers FURNITURE RACK N [--write]\n"
                 "       garmora_contenttool layer NAME\n");
    return 2;
}

bool WholeNumber(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return true;
}

bool ReadVec3(const Json& j, eng::Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!j[i].is_number()) return false;
    out = eng::Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Three decimals, as the content writes positions; -0 written as 0.
double Rounded(float v) {
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

int Hangers(const std::string& furniture, int rack, int n, bool write) {
    const fs::path path = eng::AssetsDir() / "furniture" / "racks.json";
    const std::optional<std::string> text = eng::ReadTextFile(path);
    Json root;
    if (text) root = Json::parse(*text, nullptr, false);
    if (!text || root.is_discarded() || !root.is_object()) {
        std::fprintf(stderr, "furniture/racks.json: cannot be read\n");
        return 1;
    }
    Json* piece = root.contains("furniture") && root["furniture"].contains(furniture) ? &root["furniture"][furniture] : nullptr;
    if (!piece) {
        std::fprintf(stderr, "furniture/racks.json: no furniture named '%s'\n", furniture.c_str());
        return 1;
    }
    Json& racks = (*piece)["racks"];
    if (!racks.is_array() || rack >= static_cast<int>(racks.size())) {
        std::fprintf(stderr, "furniture/racks.json: '%s' has no rack %d\n", furniture.c_str(), rack);
        return 1;
    }
    Json& r = racks[static_cast<std::size_t>(rack)];
    eng::Vec3 first, step;
    if (!r.value("hangers", false) || !r.contains("slots") || !ReadVec3(r["slots"]["first"], first) ||
        !ReadVec3(r["slots"]["step"], step) || !r.contains("capacity") || !r["capacity"].is_number_integer()) {
        std::fprintf(stderr, "furniture/racks.json: rack %d of '%s' has no hanger row\n", rack, furniture.c_str());
        return 1;
    }
    const int capacity = r["capacity"].get<int>();
    // The row's two end hangers: its first slot and its last.
    const eng::Vec3 start = first, end = first + step * static_cast<float>(std::max(capacity - 1, 0));
    const eng::Vec3 d = end - start;
    const float length = glm::length(d);
    const eng::Vec3 direction = length > 0.00001f ? d / length : eng::Vec3{0.f};
    const float spacing = length / static_cast<float>(n + 1);
    for (int i = 1; i <= n; ++i) {
        const eng::Vec3 p = start + direction * (spacing * static_cast<float>(i));
        std::printf("%g %g %g\n", Rounded(p.x), Rounded(p.y), Rounded(p.z));
    }
    if (!write || n <= 0) return 0;
    const eng::Vec3 newStep = direction * spacing;
    r["capacity"] = n + 2;
    r["slots"]["step"] = Json::array({Rounded(newStep.x), Rounded(newStep.y), Rounded(newStep.z)});
    eng::DataFolder folder(path.parent_path());
    if (!folder.Write(path.filename().string(), root.dump(1) + "\n")) {
        std::fprintf(stderr, "furniture/racks.json: %s\n", folder.lastError().c_str());
        return 1;
    }
    return 0;
}

int Layer(const std::string& name) {
    eng::Log::SetEnabled(false);
    const fs::path data = fs::temp_directory_path() / ("garmora-contenttool-" + std::to_string(::getpid()));
    eng::EngineOptions o;
    o.dataDir = data;
    int code = 0;
    {
        eng::Engine engine(o);
        eng::InstallHeadlessModules(engine);
        garmora::RegisterGameScenes(engine);
        engine.LoadScene(garmora::kGameplayScene);
        engine.Step(1.f / 60.f);
        const int layer = eng::LayerMask::NameToLayer(name);
        if (layer < 0) {
            std::printf("Layer '%s' does not exist.\n", name.c_str());
            code = 1;
        } else {
            bool used = false;
            for (const auto& go : engine.objects()) {
                if (!go || go->layer() != layer) continue;
                std::printf("Layer %s is used by: %s\n", name.c_str(), go->name().c_str());
                used = true;
            }
            if (!used) std::printf("No objects in the scene are using the layer: %s\n", name.c_str());
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    if (args[0] == "hangers") {
        const bool write = args.size() == 5 && args[4] == "--write";
        int rack = 0, n = 0;
        if ((args.size() != 4 && !write) || !WholeNumber(args[2], rack) || !WholeNumber(args[3], n)) return Usage();
        return Hangers(args[1], rack, n, write);
    }
    if (args[0] == "layer" && args.size() == 2) return Layer(args[1]);
    return Usage();
}
