#pragma once
// The forced-update panel: at the splash's start, a running build below RemoteVersionCode (the
// required build of services/app.json) shows UpdatePanel and stops game time. Its button
// (UpdateNow) opens the store page of the app.
//
//   start: UPdatepanelCheck.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class UpdateOnRemoteCode : public eng::Component {
public:
    eng::GameObject* UpdatePanel = nullptr;
    int RemoteVersionCode = 0;
    // Shows the panel and stops time when the build is older than RemoteVersionCode.
    void UPdatepanelCheck();

protected:
    void Start() override { UPdatepanelCheck(); }
};

class UpdateNow : public eng::Component {
public:
    std::string storePage;  // the store listing address followed by the application identifier
    void UpdateButtonClick();
};

}  // namespace garmora
