#include "services/ads/AppOpenAdLauncher.h"

#include "engine/core/Singleton.h"

namespace garmora {

void AppOpenAdLauncher::Awake() { eng::ClaimInstance(instance_, this); }
void AppOpenAdLauncher::OnDestroy() { eng::ReleaseInstance(instance_, this); }
void AppOpenAdLauncher::CancelNextAppOpen() { skipNextAppOpen = true; }

}  // namespace garmora
