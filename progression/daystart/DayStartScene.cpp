/*
 * Creates the popup chain and wires it to objects that already exist. StoreName and UICanvases
 * must be in refs before the call: a missing StoreName leaves the chain without its popup, a
 * missing UICanvases leaves it unregistered.
 */
#include "progression/daystart/DayStartScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/daystart/DayStartPopUpsCanvas.h"
#include "progression/storename/StoreName.h"
#include "services/review/RateUsScene.h"

namespace garmora {

void BuildDayStartPopUps(eng::Engine& e, ReferenceManager& refs) {
    auto* chain = e.CreateObject("DayStartPopUpsCanvas")->AddComponent<DayStartPopUpsCanvas>();
    chain->rateUsCaller = BuildRateUs(e, refs);
    if (refs.StoreName) chain->storeNamePopupCanvas = refs.StoreName->storeNamePopUpCanvas;
    if (refs.UICanvases) refs.UICanvases->dayStartPopUpsCanvas = chain;
}

}  // namespace garmora
