#pragma once
// The level-up panel's "Go to Shop": the panel closes, the store canvas opens on the unlocked
// item's tab, and 0.25 s later the page scrolls (0.5 s; 0.1 s back to the top) so that the card
// is in view, then the card flashes; the store alert counts as watched. Pages hold three cards a
// row; the position tables follow that order. A licence, an expansion or a counter update whose card cannot be found (an unset
// or stale number) opens the tab with no scroll and no highlight. The storage-expansion and
// counter-update buttons lead to the services tab while their licence is not owned. The licence
// tables follow the licence set ("isNewLicensesActive").
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace eng::ui {
class ScrollRect;
class RectTransform;
}  // namespace eng::ui

namespace garmora {

class CounterUpdateCard;
class ExpansionCard;
class LevelUpCanvas;
class LicenseCard;
class StorageExpansionCard;

class TakeToShopController : public eng::Component {
public:
    LevelUpCanvas* levelUpCanvas = nullptr;
    eng::ui::ScrollRect* demoScrollRect = nullptr;
    float scrollTime = 0.5f;
    eng::ui::ScrollRect* licensesNEWScrollRect = nullptr;
    eng::ui::ScrollRect* licensesOLDScrollRect = nullptr;
    eng::ui::ScrollRect* licensesScrollRect = nullptr;
    eng::ui::ScrollRect* expansionsScrollRect = nullptr;
    eng::ui::ScrollRect* storageExpScrollRect = nullptr;
    eng::ui::ScrollRect* counterUpdatesScrollRect = nullptr;
    int currentCardType = 0;  // 0 none, 1 licence, 2 store expansion, 3 storage expansion, 4 counter update
    LicenseCard* currentLicenseCard = nullptr;
    ExpansionCard* currentExpansionCard = nullptr;
    StorageExpansionCard* currentStorageExpansionCard = nullptr;
    CounterUpdateCard* currentCounterUpdateCard = nullptr;
    float currentValue = 1.f;
    float targetValue = 0.f;
    float duration = 1.f;
    bool cashCounter = false, cashierLicense = false, storageLicense = false;

    void OpenShop_Licenses();
    void OpenShop_Expansions();
    void OpenShop_StorageExpansions();
    void OpenShop_CounterUpdates();
    void OpenShop_Services(bool callKeepPlaying);
    void OpenShop_Services_CashCounter(bool callKeepPlaying);
    void OpenShop_Services_CashierLicense(bool callKeepPlaying);
    void OpenShop_Services_StorageLicense(bool callKeepPlaying);
    void SetServicesHighlighter(bool cashCounter, bool cashierLicense, bool storageLicense);
    void ScrollToLicenseIndex(int index);
    void ScrollToExpansionIndex(int index);
    void ScrollToStorageExpansionIndex(int index);
    void ScrollToCounterUpdatesIndex(int index);
    void ScrollToRectValue(float target);

    // The position tables (1 = top, 0 = bottom), from the card number (the item's number + 1 for
    // licences and expansions, the number itself for counter updates).
    static float RemapOldLicenseIndexToRectValueNoPromo(int input);
    static float RemapNewLicenseIndexToRectValueNoPromo(int input);
    static float RemapExpansionIndexToRectValueNoPromo(int input);
    static float RemapStorageExpansionIndexToRectValueNoPromo(int input);
    static float RemapCounterUpdatesIndexToRectValueNoPromo(int input);

    // The card the last scroll led to: its kind ("licence", "expansion", "storageExpansion",
    // "counterUpdate", "service" or ""), its number, and whether it lies inside its page's view.
    std::string highlightedKind() const;
    int highlightedIndex() const { return highlightedIndex_; }
    bool HighlightedInView() const;
    // The scroll view the last scroll moved, or null.
    eng::ui::ScrollRect* scrolledView() const { return scrolled_; }

protected:
    void Start() override;

private:
    void ScrollToCurrent_License();
    void ScrollToCurrent_Expansions();
    void ScrollToCurrent_StorageExpansions();
    void ScrollToCurrent_CounterUpdates();
    void ScrollToTarget(eng::ui::ScrollRect* view);
    void HighlightCurrent();
    void ClosePanel();
    eng::ui::RectTransform* HighlightedRect() const;

    eng::tween::Tween tween_;
    eng::ui::ScrollRect* scrolled_ = nullptr;
    std::string highlightedKind_;
    int highlightedIndex_ = 0;
};

}  // namespace garmora
