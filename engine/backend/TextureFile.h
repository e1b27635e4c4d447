#pragma once
// Named images from a folder (NAME.png, else NAME.jpg) as GL textures, loaded on first use and
// kept; a name with no readable file is warned about once and answers 0.
#include <map>
#include <string>

namespace eng::gl {

class TextureFolder {
public:
    // flipRows: GL's texture rows start at the bottom (3D surfaces); UI sprites keep the file's order.
    TextureFolder(std::string folder, bool flipRows, bool repeat);
    ~TextureFolder();
    TextureFolder(const TextureFolder&) = delete;
    TextureFolder& operator=(const TextureFolder&) = delete;

    unsigned Get(const std::string& name);
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool flip_, repeat_;
    std::map<std::string, unsigned> textures_;
};

}  // namespace eng::gl
