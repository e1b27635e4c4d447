#pragma once
// The game's pictures as GL textures, shared by the 3D renderer and the interface painter of one
// context: each file is uploaded once, on first use, with mipmaps and repeating edges, rows
// bottom first (GL's order; the painter flips its coordinates to match). A name no file provides
// is reported once per process and answers nothing.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Pictures.h"

namespace eng::gl {

struct Texture {
    unsigned id = 0;
    int width = 0, height = 0;
};

class TextureFolder {
public:
    // folders: where names are looked up, in order (see eng::PictureFolders); each folder's
    // slices.json adds to the nine-slice table.
    explicit TextureFolder(std::vector<std::filesystem::path> folders);
    ~TextureFolder();
    TextureFolder(const TextureFolder&) = delete;
    TextureFolder& operator=(const TextureFolder&) = delete;

    // The texture of a name; nullptr when no readable file provides it.
    const Texture* Find(const std::string& name);
    unsigned Get(const std::string& name) {
        const Texture* t = Find(name);
        return t ? t->id : 0;
    }
    // Loads every picture the folders hold (so the first frames do not), returning how many.
    int LoadAll();
    const SpriteSlices& slices() const { return slices_; }
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
    std::vector<std::filesystem::path> folders_;
    SpriteSlices slices_;
    std::map<std::string, Texture> textures_;  // id 0: looked for, not found
};

}  // namespace eng::gl
