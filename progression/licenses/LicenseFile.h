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
// keep the constructor's values. No file or a blank one gives no record, so the caller keeps its
// defaults. A file that cannot be read, is not a licence record (bad JSON, a value of the wrong
// type) or holds another licence's number gives no record either, and is first moved aside
// ("NAME.corrupt-<time>", one line saying so), so that no later save of the licence replaces it.
// A file holding fewer than minProducts products (the licence's own count) is moved aside the
// same way: the merge pairs products by position.
std::optional<LicenseData> LoadLicenseFile(eng::DataFolder& folder, int licenseNum, std::size_t minProducts = 0);
// Deletes the file when it exists; a missing file is no error.
void DeleteLicenseFile(eng::DataFolder& folder, int licenseNum);

}  // namespace garmora
