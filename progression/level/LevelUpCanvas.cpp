#include "progression/level/LevelUpCanvas.h"

namespace garmora {

void LevelUpCanvas::ShowPanelOnLevelUp() {
    ++panelOpenings;
    if (onLevelUpShow.Count() > 0) onLevelUpShow.Invoke();
}

}  // namespace garmora
