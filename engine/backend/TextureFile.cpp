#include "engine/backend/TextureFile.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace eng::gl {

TextureFolder::TextureFolder(std::string folder, bool flipRows, bool repeat)
    : folder_(std::move(folder)), flip_(flipRows), repeat_(repeat) {}

TextureFolder::~TextureFolder() {
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

unsigned TextureFolder::Get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    unsigned tex = 0;
    const bool safeName = !name.empty() && name.find("..") == std::string::npos;
    for (const char* ext : {".png", ".jpg"}) {
        if (!safeName || folder_.empty()) break;
        const std::string path = (std::filesystem::path(folder_) / (name + ext)).string();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        int w = 0, h = 0, n = 0;
        stbi_set_flip_vertically_on_load(flip_ ? 1 : 0);
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!data) {
            GM_WARN("renderer: cannot read image '", path, "': ", stbi_failure_reason());
            break;
        }
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        stbi_image_free(data);
        break;
    }
    if (!tex) GM_WARN("renderer: no image named '", name, "' in ", folder_, "; drawn in its colour alone");
    textures_[name] = tex;
    return tex;
}

}  // namespace eng::gl
