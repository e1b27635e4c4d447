#pragma once
// The interactable of every box: looked at, it lights up, shows its hint and its look-at panel;
// the action button or a tap picks it up into the player's hands (0.5 s to the carry pose), where
// it can be opened, closed and thrown. A thrown box falls under physics and loses its body 5 s
// after it touches the floor (at once on furniture), recording where it rests.
//
//   Start             resolves its parts (GetBoxComponent); a body from the template falls.
//   collision enter   floor, furniture and player contacts (landing and settling).
//
// Each timed step runs in its own routine: showing or hiding the items (BoxProductsState) and the
// pending body removal (DestroyRB) replace only a pending step of their own kind; a pick stops
// both.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "player_stock/interaction/Interactable.h"

namespace eng {
class BoxCollider;
class GameObject;
class NavMeshObstacle;
class Rigidbody;
class Transform;
namespace anim {
class ClipPlayer;
}
}  // namespace eng

namespace garmora {

class Box;
class WearableBox;

class BoxInteractable : public Interactable {
public:
    Box* box_ = nullptr;
    eng::Rigidbody* rb = nullptr;
    eng::BoxCollider* boxCollider = nullptr;
    // On while the box lies still on its own: customers walk round it.
    eng::NavMeshObstacle* obstacle = nullptr;
    float throwForce = 1.f;
    eng::anim::ClipPlayer* animation = nullptr;
    eng::GameObject* itemCountCanvas = nullptr;
    bool isBoxPicked = false;
    bool isBoxStacked = false;
    eng::Transform* pickPos = nullptr;
    bool isBoxOpen = false;
    bool isRewardedBox = false;
    bool isFurnitureBox = false;
    bool isClothesBox = false;
    WearableBox* wearableBox = nullptr;
    std::string openBoxAnimName = "BoxOpenAnim1";
    std::string closeBoxAnimName = "BoxCloseAnim1";
    bool shouldShow = false;
    bool isThrown = false;
    std::string groundTag = "Ground";
    std::string playerTag = "Player";
    std::string furnitureTag = "Furniture";
    bool isOnceThrown = false;
    float waitToDestroyRB = 5.f;

    static constexpr float kPickSeconds = 0.5f;
    static constexpr float kItemsAfterCloseSeconds = 0.6f;
    static constexpr float kSavedOpenItemsSeconds = 0.2f;

    void GetBoxComponent();
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    void DoOnRaycastHit();
    void DoOnRaycastExit();
    bool IsStackingRestricted();
    bool OnTouchUp() override;
    void OnPicked() override;
    // A gift box waiting to be claimed: no body and a trigger collider;
    // picking it asks for a rewarded ad of kind Box.
    void MakeRewardedBox();
    // The ad was watched: the gift box goes into the hands as an ordinary box (or, with the hands
    // already full, falls where it waited).
    void OnRewardedBoxClaimPicked();
    void StackInHandBox();
    void OnStacked(BoxInteractable* boxInteractable);
    void SetUpBoxUI();
    void SetUp_Show_ThrowBoxBtn();
    void SetUp_Show_PlaceBoxBtn();
    void SetUp_Show_OpenBoxBtn();
    void SetUp_Show_CloseBoxBtn();
    virtual void OnOpenBoxClicked();
    virtual void OnCloseBoxClicked();
    void BoxProductsState(bool state, bool isClose);
    // A box saved open and rebuilt at start: plays the open clip; the items show 0.2 s later.
    void OpenSavedBox();
    void CloseBoxOnPlacedInStorage();
    void PlayCloseBoxAnimation();
    void OnThrown();
    // Free placement released the carried box at the ghost's pose / took it back into the hands.
    void OnPlaced();
    void OnPlaceCancelled();
    void PopulateEmptyBoxesList();
    void TurnOnTopTwoClothesOnBoxThrown();
    void BoxTopTwoProductsOn();
    void DestroyRB();

    // The pick tween is running or has ended with the box in the hands.
    bool pickTweenDone() const { return pickTweenDone_; }

protected:
    void Start() override;
    void OnCollisionEnter(const eng::Collision& c) override;

private:
    void TakeIntoHands();
    void PickUp();
    void HideCarryButtons();
    void Release();
    void AddBody();
    void RemoveBody();
    void LeaveHandsClearOfSolids(const eng::Vec3& eye);
    void UpdateObstacle();
    eng::Routine ItemsRoutine(bool state, bool isClose);
    eng::Routine ShowItemsAfter(float seconds);
    eng::Routine DestroyRBRoutine();
    eng::RoutineHandle itemsRoutine_{};
    eng::RoutineHandle bodyRoutine_{};
    bool pickTweenDone_ = false;
};

}  // namespace garmora
