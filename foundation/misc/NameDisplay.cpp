#include "foundation/misc/NameDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

namespace garmora {

void NameDisplay::Start() {
    // Which of the label's start and its caller's start runs first is the scene's own order: a
    // label already shown stays shown.
    if (!shown_) gameObject()->SetActive(false);
}

void NameDisplay::SetName(const std::string& name) {
    nameString = name;
    if (nameTextMesh) nameTextMesh->text = name;
}

void NameDisplay::SetDebugActive() {
    SetName(nameString);
    shown_ = true;
    gameObject()->SetActive(true);
}

}  // namespace garmora
