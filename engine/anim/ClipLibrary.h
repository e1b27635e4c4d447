#pragma once
// The clips of the content, by name: every clips file (*.json) of a folder, read at start-up.
//
//   {"clips": [{"name": "BoxOpenAnim1", "length": 0.5, "loop": false,
//               "tracks": [{"node": "LidFront", "rotation": [[0, 0, 0, 0], [0.5, -120, 0, 0]]}],
//               "events": [{"time": 0.5, "function": "OnLidOpen", "int": 0}]}]}
//
// A track keys one node (see Clip.h) with any of "position" and "scale" ([time, x, y, z] in
// metres and factors) and "rotation" ([time, x, y, z] as Euler angles in degrees), key times
// rising. "length" defaults to the last key or event time; "loop" to false; an event's "int" to 0.
// Every fault is collected as "file: JSON path: message"; a clip with a fault is left out.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/persist/JsonRecord.h"

namespace eng::anim {

class ClipLibrary {
public:
    // Reads every *.json file of the folder, in name order; a missing folder holds no clips.
    void LoadFolder(const std::filesystem::path& folder);
    // Reads one clips document; file names it in the errors.
    void LoadDocument(const json::Json& document, const std::string& file);
    // Adds (or replaces) one clip.
    void Add(Clip clip);

    const Clip* Find(const std::string& name) const;
    std::shared_ptr<const Clip> Shared(const std::string& name) const;
    std::vector<std::string> Names() const;
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    std::map<std::string, std::string> fileOf_;
    std::vector<std::string> errors_;
};

}  // namespace eng::anim
