#pragma once
// What a progression objective or store alert points to; saved as its integer value.
namespace garmora {

enum class ProgressionObjectiveType {
    licenseAvailable = 0,
    storeExpansionAvailable = 1,
    counterAvailable = 2,
    counterUpdateAvailable = 3,
    cashierAvailable = 4,
    storageAvailable = 5,
    storageExpansionAvailable = 6,
    none = 7,
};

}  // namespace garmora
