#include "progression/level/LevelUpCanvas.h"

namespace garmora {

void LevelUpCanvas::ShowPanelOnLevelUp() { ++panelOpenings; }

}  // namespace garmora
