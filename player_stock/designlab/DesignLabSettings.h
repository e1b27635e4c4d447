#pragma once
// The design lab's content (assets/designlab/design_lab.json): the stage it stands on (camera,
// materials and objects, each placed by the file), which object takes the stickers and which the
// colours, and the two rows: stickers (the picture put on the mesh and the one on its button) and
// colours (red, green, blue from 0 to 1). Either row may be empty.
//
// Errors are "designlab/design_lab.json: /json/pointer: reason", all collected in one pass.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace garmora {

struct DesignLabMaterial {
    std::string name;
    eng::Vec4 color{1.f};
    std::string texture;  // none: the colour alone
};

struct DesignLabObject {
    std::string name;
    eng::PrimitiveShape shape = eng::PrimitiveShape::Box;
    eng::Vec3 position{0.f};
    eng::Vec3 rotation{0.f};  // Euler degrees
    eng::Vec3 size{1.f};
    std::string material;  // one of the file's materials
};

struct DesignLabSticker {
    std::string name;
    std::string texture;  // put on the sticker mesh
    std::string sprite;   // shown on the button
};

struct DesignLabColor {
    std::string name;
    eng::Vec4 color{1.f};
};

struct DesignLabSettings {
    eng::Vec3 cameraPosition{0.f};
    eng::Vec3 cameraRotation{0.f};  // Euler degrees
    float fieldOfView = 60.f;
    std::vector<DesignLabMaterial> materials;
    std::vector<DesignLabObject> objects;
    std::string stickerMesh, colorableMesh;  // object names
    std::vector<DesignLabSticker> stickers;
    std::vector<DesignLabColor> colors;
    const DesignLabMaterial* FindMaterial(const std::string& name) const;
};

struct DesignLabSettingsLoad {
    DesignLabSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kDesignLabFile = "designlab/design_lab.json";

// assetsDir: where the pictures the file names are looked for.
DesignLabSettingsLoad ParseDesignLabSettings(std::string_view text, std::string_view fileName,
                                             const std::filesystem::path& assetsDir);
DesignLabSettingsLoad LoadDesignLabSettings(const std::filesystem::path& assetsDir);

}  // namespace garmora
