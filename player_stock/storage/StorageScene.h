#pragma once
// Builds the storage room into the scene being built, from assets/storage/storage_room.json: the
// shutter (with its open pose), padlock, door and shutter texts, wall markers and door
// interactables, the confirmation panel, the licence card of the services tab, the storage units
// (the first one standing in the room; the rest made from their templates by the manager) and
// the store's dustbins. Run after BuildStoreCanvas, BuildBoxes and BuildRacks.
#include <string>
#include <vector>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

class Furniture;
class ReferenceManager;
struct StorageUnitRecord;

inline constexpr const char* kStorageUnlockedPanelFile = "storage_unlocked_panel";

// The bindings of the confirmation panel's file, and of the licence card in the store canvas's.
std::vector<std::string> StorageUnlockedPanelErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> StorageLicenseCardErrors(const eng::ui::CanvasSpec& spec);

void BuildStorage(eng::Engine& engine, ReferenceManager& refs);
// A storage unit standing in the room from its template and its table entry: the body, then per
// storage rack its object (disabled until targeted) with its slots and their six points, and its
// targetable area; then its placement ghost and ground grid, held at placementRackYPos.
Furniture* BuildStorageUnit(eng::Engine& engine, const Furniture& furnitureTemplate, const StorageUnitRecord& record,
                            float placementRackYPos);

}  // namespace garmora
