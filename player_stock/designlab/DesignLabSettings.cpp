/*
 * Turns the lab's JSON text into settings, checking keys, ranges and references between entries on
 * the way. LoadDesignLabSettings reads the file and passes its text to ParseDesignLabSettings,
 * which walks the document with Reader. Problems go into one error list while parsing carries on
 * with defaults, so the settings may be partly filled and callers must look at ok() first.
 * Materials are read before objects, and objects before the mesh names, because each later part is
 * checked against the earlier one.
 */
#include "player_stock/designlab/DesignLabSettings.h"

#include <set>

#include "engine/persist/TextFile.h"
#include "engine/render/Pictures.h"
#include "player_stock/interior/PointerReader.h"

namespace garmora {
namespace {

using eng::json::Json;

struct Reader : PointerReader {
    using PointerReader::PointerReader;
    // The folders searched by Picture; they must be set before the first picture name is read.
    std::vector<std::filesystem::path> pictures;

    // An unknown picture is reported and comes back as an empty name, so a name that cannot be
    // found never reaches the settings.
    std::string Picture(const Json& o, const std::string& at, std::string_view key) {
        std::string name = Name(o, at, key);
        if (!name.empty() && !eng::FindPicture(name, pictures)) {
            Error(Ptr(at, key), "no picture named '" + name + "'");
            name.clear();
        }
        return name;
    }
    // On failure out is left alone, so the entry keeps its default white. On success alpha is set
    // to 1, as the file gives three numbers only.
    bool Color(const Json& o, const std::string& at, eng::Vec4& out) {
        float rgb[3];
        if (!Numbers(o, at, "color", rgb, 3, 0.f, 1.f)) return false;
        out = {rgb[0], rgb[1], rgb[2], 1.f};
        return true;
    }
    // A list that may be empty; each entry must be an object.
    template <class Each>
    void List(const Json& doc, std::string_view key, Each&& each) {
        const Json* v = Member(doc, "", key);
        const std::string p = Ptr("", key);
        if (!v) return;
        if (!v->is_array()) {
            Error(p, "must be a list");
            return;
        }
        // A wrong entry is reported under its own index and skipped, and the rest are still read.
        // A number as the second sticker is reported at "/stickers/1".
        for (std::size_t i = 0; i < v->size(); ++i) {
            if ((*v)[i].is_object())
                each((*v)[i], Ptr(p, i));
            else
                Error(Ptr(p, i), "must be an object");
        }
    }
};

// Compares the text with the name of each shape in turn, capitals included, so "box" does not
// match "Box". An unknown name is reported and Box is returned to let parsing go on; an empty name
// adds no error here.
eng::PrimitiveShape ReadShape(Reader& r, const Json& o, const std::string& at) {
    const std::string s = r.Name(o, at, "shape");
    for (int i = 0; i < eng::kPrimitiveShapeCount; ++i)
        if (s == eng::PrimitiveShapeName(static_cast<eng::PrimitiveShape>(i)))
            return static_cast<eng::PrimitiveShape>(i);
    if (!s.empty()) r.Error(Reader::Ptr(at, "shape"), "must be Box, Cylinder, Sphere, Capsule or Quad");
    return eng::PrimitiveShape::Box;
}

// The name of an object the lab customises, which must be one of the stage's.
std::string MeshName(Reader& r, const Json& doc, std::string_view key, const std::set<std::string>& objects) {
    std::string name = r.Name(doc, "", key);
    if (!name.empty() && !objects.count(name)) r.Error(Reader::Ptr("", key), "no object named '" + name + "'");
    return name;
}

}  // namespace

// Returns the first match, or null. The pointer leads into the materials vector, so it must not be
// kept while materials are still being added.
const DesignLabMaterial* DesignLabSettings::FindMaterial(const std::string& name) const {
    for (const DesignLabMaterial& m : materials)
        if (m.name == name) return &m;
    return nullptr;
}

DesignLabSettingsLoad ParseDesignLabSettings(std::string_view text, std::string_view fileName,
                                             const std::filesystem::path& assetsDir) {
    DesignLabSettingsLoad out;
    Reader r(fileName, out.errors);
    r.pictures = eng::PictureFolders(assetsDir);
    Json doc;
    // Without a readable object there is nothing to check, so the default settings go back with
    // the errors collected so far.
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"camera", "materials", "objects", "stickerMesh", "colorableMesh", "stickers", "colors"});
    DesignLabSettings& s = out.settings;
    if (const Json* o = r.ObjectMember(doc, "", "camera")) {
        r.OnlyKeys(*o, "/camera", {"position", "rotation", "fieldOfView"});
        // Numbers fills three floats from the address of x, which relies on x, y and z lying next
        // to each other in the vector.
        r.Numbers(*o, "/camera", "position", &s.cameraPosition.x, 3, -1000.f, 1000.f);
        r.Numbers(*o, "/camera", "rotation", &s.cameraRotation.x, 3, -360.f, 360.f);
        if (const Json* v = r.Member(*o, "/camera", "fieldOfView")) {
            // The type is tested before the value is read. Both limits are allowed: 10 and 120
            // pass, 121 is an error and leaves the default of 60.
            if (v->is_number() && v->get<double>() >= 10 && v->get<double>() <= 120)
                s.fieldOfView = v->get<float>();
            else
                r.Error("/camera/fieldOfView", "must be a number from 10 to 120");
        }
    }
    r.ObjectList(doc, "", "materials", "materials", [&](const Json& o, const std::string& p, std::size_t) {
        r.OnlyKeys(o, p, {"name", "color", "texture"});
        DesignLabMaterial m;
        m.name = r.Name(o, p, "name");
        // Looked up before this material is added; afterwards it would find itself. A duplicate is
        // reported but still stored, and lookups keep returning the first one.
        if (!m.name.empty() && s.FindMaterial(m.name))
            r.Error(Reader::Ptr(p, "name"), "a second material named '" + m.name + "'");
        r.Color(o, p, m.color);
        // The texture is optional, so it is read only when present; without it the name stays
        // empty.
        if (o.contains("texture")) m.texture = r.Picture(o, p, "texture");
        s.materials.push_back(std::move(m));
    });
    // Gathers the object names for the duplicate check below and for the two mesh names after the
    // list.
    std::set<std::string> names;
    r.ObjectList(doc, "", "objects", "objects", [&](const Json& o, const std::string& p, std::size_t) {
        r.OnlyKeys(o, p, {"name", "shape", "position", "rotation", "size", "material"});
        DesignLabObject obj;
        obj.name = r.Name(o, p, "name");
        // One insert both tests and records the name: its second value is false when the name was
        // already there.
        if (!obj.name.empty() && !names.insert(obj.name).second)
            r.Error(Reader::Ptr(p, "name"), "a second object named '" + obj.name + "'");
        obj.shape = ReadShape(r, o, p);
        r.Numbers(o, p, "position", &obj.position.x, 3, -1000.f, 1000.f);
        if (o.contains("rotation")) r.Numbers(o, p, "rotation", &obj.rotation.x, 3, -360.f, 360.f);
        // The lower limit refuses zero and negative sizes, which would flatten or mirror the
        // shape.
        r.Numbers(o, p, "size", &obj.size.x, 3, 0.001f, 1000.f);
        obj.material = r.Name(o, p, "material");
        if (!obj.material.empty() && !s.FindMaterial(obj.material))
            r.Error(Reader::Ptr(p, "material"), "no material named '" + obj.material + "'");
        s.objects.push_back(std::move(obj));
    });
    s.stickerMesh = MeshName(r, doc, "stickerMesh", names);
    s.colorableMesh = MeshName(r, doc, "colorableMesh", names);
    // Two missing names are both empty and would count as the same object, so the comparison is
    // made only when a name was read.
    if (!s.stickerMesh.empty() && s.stickerMesh == s.colorableMesh)
        r.Error("/colorableMesh", "must be another object than the sticker mesh");
    r.List(doc, "stickers", [&](const Json& o, const std::string& p) {
        r.OnlyKeys(o, p, {"name", "texture", "sprite"});
        DesignLabSticker st;
        st.name = r.Name(o, p, "name");
        st.texture = r.Picture(o, p, "texture");
        st.sprite = r.Picture(o, p, "sprite");
        s.stickers.push_back(std::move(st));
    });
    r.List(doc, "colors", [&](const Json& o, const std::string& p) {
        r.OnlyKeys(o, p, {"name", "color"});
        DesignLabColor c;
        c.name = r.Name(o, p, "name");
        r.Color(o, p, c.color);
        s.colors.push_back(std::move(c));
    });
    return out;
}

DesignLabSettingsLoad LoadDesignLabSettings(const std::filesystem::path& assetsDir) {
    // The lambda carries the assets folder along, since the parser needs it to look up pictures
    // besides the text and name it is given.
    return eng::LoadContentFile(assetsDir / kDesignLabFile, std::string(kDesignLabFile),
                                [&](std::string_view text, std::string_view name) {
                                    return ParseDesignLabSettings(text, name, assetsDir);
                                });
}

}  // namespace garmora
