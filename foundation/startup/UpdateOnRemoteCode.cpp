/*
 * Stops the game only when the running build is known and lower than the required one: 41 against
 * 42 shows the panel, while 42 against 42 or no build info passes.
 */
#include "foundation/startup/UpdateOnRemoteCode.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/startup/BuidRuntimeInfo.h"

namespace garmora {

void UpdateOnRemoteCode::UPdatepanelCheck() {
    const BuidRuntimeInfo* info = BuidRuntimeInfo::Instance();
    if (!info || info->BuildId >= RemoteVersionCode) return;
    if (UpdatePanel) UpdatePanel->SetActive(true);
    engine().time().timeScale = 0;
}

void UpdateNow::UpdateButtonClick() {
    if (eng::UrlOpener* opener = engine().GetModule<eng::UrlOpener>()) opener->Open(storePage);
}

}  // namespace garmora
