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

std::optional<LicenseData> LoadLicenseFile(const eng::DataFolder& folder, int licenseNum) {
    const std::string name = LicenseFileName(licenseNum);
    auto text = folder.Read(name);
    if (!text) return std::nullopt;
    LicenseData record;
    record.myLicenseNum = licenseNum;  // a file without the number belongs to the licence it is named after
    std::string error;
    if (!eng::json::FromText(*text, record, &error)) {
        GM_WARN("SAVE-DATA : ", name, " is unreadable and is ignored: ", error);
        return std::nullopt;
    }
    if (record.myLicenseNum != licenseNum) {
        GM_WARN("SAVE-DATA : ", name, " holds licence ", record.myLicenseNum, ", not ", licenseNum, "; it is ignored");
        return std::nullopt;
    }
    return record;
}

void DeleteLicenseFile(eng::DataFolder& folder, int licenseNum) {
    const std::string name = LicenseFileName(licenseNum);
    if (folder.Exists(name)) folder.Delete(name);
}

}  // namespace garmora
