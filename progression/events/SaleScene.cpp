#include "progression/events/SaleScene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "progression/events/BlackFridayCanvas.h"
#include "progression/events/BlackFridayManager.h"
#include "progression/events/BlackFridayTimer.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayScene.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

const ui::BindingTable<BlackFridayCanvas>& CanvasBindings() {
    using C = BlackFridayCanvas;
    static const ui::BindingTable<C> table = {
        Bind("BlackFridayCanvas.SaleRewardedBtn", &C::SaleRewardedBtn, "Panel/SaleRewardedBtn"),
        Bind("BlackFridayCanvas.CloseBtn", &C::CloseBtn, "Panel/CloseBtn"),
    };
    return table;
}

const ui::BindingTable<BlackFridayTimer>& TimerBindings() {
    using T = BlackFridayTimer;
    static const ui::BindingTable<T> table = {
        Bind("BlackFridayTimer.timerTweenBG", &T::timerTweenBG, "SaleTimer/Background"),
        Bind("BlackFridayTimer.remainingTimeText", &T::remainingTimeText, "SaleTimer/RemainingTime"),
    };
    return table;
}

}  // namespace

void BuildSaleEvent(eng::Engine& e, ReferenceManager& refs) {
    const SaleSettingsLoad load = LoadSaleSettings(eng::AssetsDir());
    for (const std::string& error : load.errors) GM_ERROR(error);
    if (!load.ok()) return;
    auto* manager = e.CreateObject("BlackFridayManager")->AddComponent<BlackFridayManager>();
    manager->settings = load.settings;
    refs.BlackFridayManager = manager;

    if (const auto spec = ReadGameCanvas(kSaleCanvasFile)) {
        const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
        if (eng::GameObject* root = built.root()) {
            root->SetActive(false);
            auto* canvas = root->AddComponent<UICanvas>();
            canvas->scalingPanel = built.Find("Panel");
            auto* popUp = root->AddComponent<BlackFridayCanvas>();
            ui::ApplyBindings(*popUp, root, CanvasBindings());
            popUp->uiCanvas = canvas;
            popUp->blackFridayManager = manager;
            popUp->AddListeners();
            manager->blackFridayCanvas = popUp;
            if (auto* c = root->GetComponent<ui::Canvas>()) manager->popUpCanvases.push_back(c);
        }
    }
    auto* timer = e.CreateObject("BlackFridayTimer")->AddComponent<BlackFridayTimer>();
    timer->blackFridayManager = manager;
    timer->timerPopTime = load.settings.timerPopTime;
    if (eng::GameObject* hud = e.Find("DayHud")) {
        if (eng::Transform* t = hud->transform()->Find("SaleTimer")) timer->timerGO = t->gameObject();
        ui::ApplyBindings(*timer, hud, TimerBindings());
    }
    if (timer->timerGO) timer->timerGO->SetActive(false);
    manager->blackFridayTimer = timer;
}

std::vector<std::string> SaleContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = LoadSaleSettings(assetsDir).errors;
    const ui::CanvasFileLoad popUp = ui::LoadCanvasFile(assetsDir, kSaleCanvasFile);
    errors.insert(errors.end(), popUp.errors.begin(), popUp.errors.end());
    if (popUp.spec) ui::CheckBindings(*popUp.spec, CanvasBindings(), errors);
    if (const ui::CanvasFileLoad hud = ui::LoadCanvasFile(assetsDir, kDayHudFile); hud.spec)
        ui::CheckBindings(*hud.spec, TimerBindings(), errors);
    return errors;
}

nlohmann::json SaleState() {
    ReferenceManager* refs = ReferenceManager::Instance();
    BlackFridayManager* m = refs ? refs->BlackFridayManager : nullptr;
    if (!m) return nullptr;
    nlohmann::json out;
    out["triggerUsed"] = PrefsManager::blackFridayPopUpShown() != 0;
    out["active"] = GameConstants::isBlackFridayActive;
    out["popUp"] = m->blackFridayCanvas && m->blackFridayCanvas->IsOpen();
    out["timeScale"] = eng::Time::timeScale();
    const BlackFridayTimer* t = m->blackFridayTimer;
    out["remaining"] = t ? std::round(t->remainingTimeInSeconds * 100.f) / 100.f : 0.f;
    out["timer"] = t && t->timerGO && t->timerGO->activeSelf() && t->remainingTimeText ? t->remainingTimeText->text() : "";
    out["ended"] = m->salesEnded;
    if (const CustomersPoolManager* pool = refs->CustomersPoolManager)
        out["pool"] = {{"maxActive", pool->maxActiveCustomers}, {"minDelay", pool->minDelay}, {"maxDelay", pool->maxDelay}};
    return out;
}

}  // namespace garmora
