#pragma once
// The licence files in the data folder: "LicensesData_" + licence number + ".json", each the
// whole licence record as compact JSON. The save store's licence operations use these.
#include <optional>
#include <string>

#include "progression/licenses/LicenseData.h"

namespace eng {
class DataFolder;
}

namespace garmora {

std::string LicenseFileName(int licenseNum);

// Writes the record to the file of its myLicenseNum; false (logged) when the write failed. In the
// background, the write goes to the folder's writer thread (a failure is logged later).
bool SaveLicenseFile(eng::DataFolder& folder, const LicenseData& license, bool background = false);
// A new record read from the file of that number: keys present set their fields, the others
// keep the constructor's values. No file, or one that does not read as a licence record, gives
// no record (the latter with a warning), so the caller keeps its defaults.
std::optional<LicenseData> LoadLicenseFile(const eng::DataFolder& folder, int licenseNum);
// Deletes the file when it exists; a missing file is no error.
void DeleteLicenseFile(eng::DataFolder& folder, int licenseNum);

}  // namespace garmora
