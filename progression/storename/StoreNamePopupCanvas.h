#pragma once
// The rename popup of the rewarded mode. Opening swings the player's camera to the signs with
// the preview field of view and hides the in-game interface; typing previews on both signs;
// Claim asks for a rewarded ad (kind storeName) and the watched ad saves the name, committed at
// once; Close restores the stored name. The camera comes back with the field of view the preview
// began from. An empty name is refused at Claim with "Type a name for your store." (no ad asked,
// no "isStoreNameChangedOnce"). Once at a day start the popup is offered on its own.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Engine;
class GameObject;
class TextMesh;
class Transform;
namespace ui {
class Button;
class InputField;
class Text;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class PlayerCamLerp;
class ReferenceManager;
class StoreName;
class UICanvas;

class StoreNamePopupCanvas : public eng::Component {
public:
    static constexpr const char* kPlaceholder = "Enter New Name...";

    UICanvas* uiCanvas = nullptr;
    eng::ui::InputField* nameTextInputField = nullptr;
    eng::ui::Button* claimBttn = nullptr;
    eng::ui::Button* closeBttn = nullptr;
    eng::TextMesh* storeName1 = nullptr;
    eng::TextMesh* storeName2 = nullptr;
    PlayerCamLerp* playerCamLerp = nullptr;
    eng::Transform* previewCamPos = nullptr;
    std::vector<eng::GameObject*> canvasesToTurnOffOn;
    eng::GameObject* vidIcon1 = nullptr;
    eng::GameObject* vidIcon2 = nullptr;
    eng::ui::Text* placeholderText = nullptr;
    eng::GameObject* popupRoot = nullptr;  // the popup's part of the canvas (the rest: the sign fields)
    int maxInputLength = 20;
    float previewFov = 76.f;
    ReferenceManager* referenceManager = nullptr;
    ::garmora::StoreName* storeName = nullptr;
    std::string tempUserText;
    static inline bool isClaimedFromUserOpenedPopup = false;

    void ShowPopUp();
    void UpdateTempText(const std::string& inputValue);
    void OnSubmitName(const std::string& inputValue);
    void OnInputFieldClicked();
    void OnClaimBttnClicked();
    void OnRewardedAdWatched();
    void OnCloseClicked();
    void FocusCamToPreview();
    void TakeCamBackToPlayer();
    void SaveStoreName(const std::string& name);
    void LoadStoreName();
    void SetStoreName(const std::string& name);
    void ShowNameChangePopupOnDayStart();
    // False when the offer is not made (claimed once, or direct mode) or cannot open.
    bool ShowNameChangePopupOnDayStartNoDelay();

    bool IsOpen() const;
    // The field of view the preview began from (the camera's own when no preview ran).
    float returnFov() const { return returnFov_; }
    void Bind();

protected:
    void Start() override { Bind(); }

private:
    bool bound_ = false;
    bool previewing_ = false;
    float returnFov_ = 60.f;
};

inline constexpr const char* kStoreNameCanvasFile = "store_name_canvas";
std::vector<std::string> StoreNameCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
