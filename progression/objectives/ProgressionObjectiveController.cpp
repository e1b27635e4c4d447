#include "progression/objectives/ProgressionObjectiveController.h"

#include "engine/core/Log.h"

namespace garmora {

void ProgressionObjectiveController::SendDebug(const std::string& text) const {
    if (isDebug) GM_ERROR("POS :- ", text);
}

}  // namespace garmora
