#include "engine/backend/TextureFile.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image.h>

#include "engine/core/Log.h"

namespace eng::gl {

TextureFolder::TextureFolder(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {
    for (const auto& folder : folders_) {
        SpriteSlices more = LoadSpriteSlices(folder / "slices.json");
        if (more.borders.empty()) continue;
        slices_.pixelsPerUnit = more.pixelsPerUnit;
        slices_.borders.merge(more.borders);
    }
}

TextureFolder::~TextureFolder() {
    for (auto& [name, tex] : textures_)
        if (tex.id) glDeleteTextures(1, &tex.id);
}

const Texture* TextureFolder::Find(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.id ? &it->second : nullptr;
    Texture tex;
    if (const auto path = FindPicture(name, folders_)) {
        int w = 0, h = 0, n = 0;
        stbi_set_flip_vertically_on_load(1);
        unsigned char* data = stbi_load(path->string().c_str(), &w, &h, &n, 4);
        if (!data) {
            GM_WARN("renderer: cannot read image '", path->string(), "': ", stbi_failure_reason());
        } else {
            glGenTextures(1, &tex.id);
            glBindTexture(GL_TEXTURE_2D, tex.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            stbi_image_free(data);
            tex.width = w;
            tex.height = h;
        }
    } else {
        WarnMissingPicture(name);
    }
    auto& slot = textures_[name] = tex;
    return slot.id ? &slot : nullptr;
}

int TextureFolder::LoadAll() {
    int n = 0;
    for (const std::string& name : ListPictures(folders_))
        if (Find(name)) ++n;
    return n;
}

}  // namespace eng::gl
