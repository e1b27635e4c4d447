#include "progression/licenses/LicenseFile.h"

#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"

namespace garmora {

std::string LicenseFileName(int licenseNum) { return "LicensesData_" + std::to_string(licenseNum) + ".json"; }

bool SaveLicenseFile(eng::DataFolder& folder, const LicenseData& license, bool background) {
    const std::string name = LicenseFileName(license.myLicenseNum);
    if (background) {
        folder.WriteInBackground(name, eng::json::ToText(license));
        return true;
    }
    if (!folder.Write(name, eng::json::ToText(license))) {
        GM_ERROR("SAVE-DATA : could not write ", name, ": ", folder.lastError());
        return false;
    }
    return true;
}

namespace {

// Keeps a licence file that does not read out of the way of the next save.
void MoveAside(eng::DataFolder& folder, const std::string& name, const std::string& why) {
    if (std::optional<std::string> aside = folder.MoveAside(name))
        GM_ERROR("SAVE-DATA : Failed to parse ", name, ": ", why, "; moved aside as ", *aside);
    else
        GM_ERROR("SAVE-DATA : Failed to parse ", name, ": ", why, "; ", folder.lastError());
}

}  // namespace

std::optional<LicenseData> LoadLicenseFile(eng::DataFolder& folder, int licenseNum, std::size_t minProducts) {
    const std::string name = LicenseFileName(licenseNum);
    if (!folder.Exists(name)) return std::nullopt;
    const std::optional<std::string> text = folder.Read(name);
    if (!text) {
        MoveAside(folder, name, "the file cannot be read");
        return std::nullopt;
    }
    if (eng::IsBlankText(*text)) return std::nullopt;
    LicenseData record;
    record.myLicenseNum = licenseNum;  // a file without the number belongs to the licence it is named after
    std::string error;
    if (!eng::json::FromText(*text, record, &error)) {
        MoveAside(folder, name, error);
        return std::nullopt;
    }
    if (record.myLicenseNum != licenseNum) {
        // The number inside chooses the file a record is saved to: it cannot be this licence's.
        MoveAside(folder, name,
                  "it holds licence " + std::to_string(record.myLicenseNum) + ", not " + std::to_string(licenseNum));
        return std::nullopt;
    }
    if (record.products.size() < minProducts) {
        MoveAside(folder, name,
                  "it holds " + std::to_string(record.products.size()) + " products, the licence " +
                      std::to_string(minProducts));
        return std::nullopt;
    }
    return record;
}

void DeleteLicenseFile(eng::DataFolder& folder, int licenseNum) {
    const std::string name = LicenseFileName(licenseNum);
    if (folder.Exists(name)) folder.Delete(name);
}

}  // namespace garmora
