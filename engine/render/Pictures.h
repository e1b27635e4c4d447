#pragma once
// Where the game's pictures are: PNG files under the content folder's pictures/ folder, named by
// their path below one of its three kinds without the extension. Renders of the catalogue's items
// (pictures/renders/), interface sprites (pictures/sprites/) and surface textures
// (pictures/textures/) share one name space, looked up in that order, so a render can be a
// card's picture and a box label's texture alike.
//
// pictures/sprites/slices.json tells how sprites are drawn at size:
//   {"pixelsPerUnit": 2, "sliced": {"ui/panel": [left, bottom, right, top], ...}}
// pixelsPerUnit: sprite pixels per canvas unit (sprites are drawn at 2x); a sliced sprite's
// borders, in sprite pixels, keep their size when the image is stretched (nine-slice).
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The folders a picture name is looked up in, in order.
std::vector<std::filesystem::path> PictureFolders(const std::filesystem::path& assetsDir);
std::vector<std::filesystem::path> PictureFolders();

// True for a name that can be looked up: not empty, relative, with no "." or ".." parts.
bool IsPictureName(const std::string& name);

// The file that provides a picture (NAME.png, else NAME.jpg, in the first folder that has one).
std::optional<std::filesystem::path> FindPicture(const std::string& name,
                                                 const std::vector<std::filesystem::path>& folders);
std::optional<std::filesystem::path> FindPicture(const std::string& name);

// Every picture name the folders provide, sorted.
std::vector<std::string> ListPictures(const std::vector<std::filesystem::path>& folders);

// Every picture name the folders provide with the file FindPicture gives it, from one walk of
// the folders.
std::map<std::string, std::filesystem::path> IndexPictures(const std::vector<std::filesystem::path>& folders);

struct SpriteSlices {
    float pixelsPerUnit = 2.f;
    std::map<std::string, std::array<float, 4>> borders;  // left, bottom, right, top in pixels
    // The nine-slice borders of a sprite, or nothing when it is not sliced.
    const std::array<float, 4>* Find(const std::string& name) const;
};

// Reads a slices.json file; a missing file gives the defaults, and each fault in it is added to
// errors (file and JSON path; logged as a warning without errors) with the faulty entry left out.
SpriteSlices LoadSpriteSlices(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);

// Reports a picture no file provides: once per name in the process, whoever asks.
void WarnMissingPicture(const std::string& name);
// Forgets which names were reported (tests).
void ResetMissingPictureWarnings();

}  // namespace eng
