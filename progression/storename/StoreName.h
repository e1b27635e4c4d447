#pragma once
// The store's name on the two signs of the shop front, kept under "StoreName". The mode follows
// `isStoreNameOnRewarded`: direct (0), a tap on a sign opens that sign's field and typing shows
// on both signs, submitting saves; rewarded (1), a sign opens the rename popup and the name is
// saved once a rewarded ad (kind storeName) has been watched. Every typed or stored name is
// cleaned (StoreNameText.h); a stored name that cleans to nothing shows as defaultStoreName.
// A saved name is committed to storage at once.
//   enable/disable: follows the tutorial's completion (the video icons).
//   start: the signs show the stored name; direct mode wires the sign fields.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class TextMesh;
namespace ui {
class InputField;
}
}  // namespace eng

namespace garmora {

class Interactable;
class StoreNamePopupCanvas;

class StoreName : public eng::Component {
public:
    static constexpr const char* kStoreNamePref = "StoreName";

    std::string defaultStoreName = "My Store";
    eng::ui::InputField* InputFieldStoreName1 = nullptr;
    eng::ui::InputField* InputFieldStoreName2 = nullptr;
    eng::TextMesh* storeName1 = nullptr;
    eng::TextMesh* storeName2 = nullptr;
    std::vector<Interactable*> allInteractables;
    StoreNamePopupCanvas* storeNamePopUpCanvas = nullptr;
    int maxInputLength = 20;
    eng::GameObject* fieldsCanvas = nullptr;  // the canvas holding the sign fields

    // Puts the sign fields away.
    void CloseFields();

    // The stored name as the signs show it: cleaned, defaultStoreName when nothing is left.
    std::string StoredName() const;
    void LoadStoreName();
    // Both signs show the text (cleaned; a dropped character the font lacks shows the red hint).
    void SetStoreName(const std::string& inputValue);
    // Stores the trimmed, cleaned name and commits it; an empty one is refused (false).
    bool SaveStoreName(const std::string& storename);
    void OnSubmitName(const std::string& inputValue);
    // "1" or "2": that sign's field opens and takes the typing; anything else does nothing.
    void ActiveInputField(const std::string& store);
    void TurnOnVidIcon();
    void SetInteractable(bool state);
    void ShowPopUp();
    void OnChangeStoreNameClaimed();

    // The rewarded mode is on.
    static bool RewardedMode();
    // The sign field that is open in direct mode, or null.
    eng::ui::InputField* OpenField() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

// The signs' text of a name: what can be shown of it, or the default when nothing can.
std::string SignText(const std::string& name, const std::string& fallback, int maxLength);

}  // namespace garmora
