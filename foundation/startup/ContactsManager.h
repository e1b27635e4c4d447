#pragma once
// Opens the privacy-policy page and the support mail link (links.json), for the buttons bound to
// it.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class ContactsManager : public eng::Component {
public:
    std::string privacyPolicyLink;
    std::string mailLink;
    void OnPrivacyPolicyClicked();
    void OnEmailClicked();
};

}  // namespace garmora
