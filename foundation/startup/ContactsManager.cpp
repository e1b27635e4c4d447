/*
 * Passes one of two stored links to the engine's URL opener on a click; without that module the
 * click does nothing.
 */
#include "foundation/startup/ContactsManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/UrlOpener.h"

namespace garmora {

void ContactsManager::OnPrivacyPolicyClicked() {
    if (eng::UrlOpener* opener = engine().GetModule<eng::UrlOpener>()) opener->Open(privacyPolicyLink);
}

void ContactsManager::OnEmailClicked() {
    if (eng::UrlOpener* opener = engine().GetModule<eng::UrlOpener>()) opener->Open(mailLink);
}

}  // namespace garmora
