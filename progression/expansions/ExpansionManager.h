#pragma once
// The store's expansions: the cards, the signs, the pop-up, the walls and the dustbins. The store
// follows "currentExpansion" (clamped to the walls there are, the stored value kept): at build,
// before the saved furniture is rebuilt and the navigation mesh is built, the bought expansions'
// groups are on and their walls gone; a purchase, in its frame, turns the group on, bursts the
// walls, rebuilds the mesh, lets pieces stand on the shop floor plus the bought floors, lights
// the new lamps as the others are, opens the entrance that comes with it and checks the
// customers' places it opened.
//
// The next expansion's navigation mesh is built ahead, off the main thread, whenever the mesh in
// use has been built and after a storage expansion is bought, so that its purchase takes it in
// place of building it; one whose boxes differ by then (furniture moved since) is built at the
// purchase as before.
//
//   Start      every card's look and every sign's status; the next mesh is asked for.
//   OnEnable   the signs show once the first-time tutorial completes; the mesh's builds are
//              followed (OnDisable: no longer).
//   LateUpdate the next expansion's mesh asked for, a frame after a build.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Canvas;
}
}  // namespace eng

namespace garmora {

class ExpansionCard;
class ExpansionInteractable;
class ExpansionPopUpCanvas;
class StoreLayout;

class ExpansionManager : public eng::Component {
public:
    std::vector<ExpansionCard*> expansionCards;  // in number order
    std::vector<ExpansionInteractable*> expansionInteractables;
    float unlockRoutineDelay = 2.f;
    std::vector<eng::ui::Canvas*> popUpCanvases;  // kept on while the HUD group is off
    ExpansionPopUpCanvas* expansionPopUpCanvas = nullptr;
    // Entry n - 1: the wall pieces that close expansion n.
    std::vector<std::vector<eng::GameObject*>> expansionsList;
    // Entry n - 1: the group of expansion n's floor, walls and lamps.
    std::vector<eng::GameObject*> expansionGroups;
    std::vector<eng::Transform*> expansionAreas;  // entry n - 1: expansion n's floor volume
    eng::GameObject* Dustbin_B = nullptr;
    eng::GameObject* Dustbin_C = nullptr;
    int dustbin_B_ExpansionNo = 1, dustbin_C_ExpansionNo = 2;
    StoreLayout* store = nullptr;

    static inline eng::StaticEvent<> onExpansionBought;
    static inline bool expansionPopUpActive = false;
    static inline eng::Ref<ExpansionInteractable> currentExpInteractable;

    // The bought count as far as the walls go (a stored count past them is kept, not followed).
    int Bought() const;
    // The store as the count has it, before anything of the scene has started.
    void ApplyBoughtAtBuild();
    void UnlockExpansion(int n);
    void UpdateExpansionsUIStatus();
    void UpdateExpansionInteractablesStatus();
    void ActivateUnlockExpansionPopUp(ExpansionCard* card);
    void PopPanel(bool state, eng::GameObject* inner, eng::GameObject* background);
    void SetDustbins();
    // The volumes furniture may stand in beyond the shop floor: the bought floors.
    std::vector<eng::Transform*> BoughtAreas() const;
    void ActivateUnlockRoutine();
    // The next expansion's navigation mesh is to be built ahead again (its layout changed).
    void PrebuildNextMesh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OpenShape(int n, bool burst);
    eng::Routine ActivateUnlockedInst();
    // The frame the next mesh was last wanted in (-1: not wanted). It is asked for a frame later,
    // once that frame's changes (dustbins, lamps) are made, and never in a purchase's frame.
    std::int64_t prebuildWantedAt_ = -1;
};

}  // namespace garmora
