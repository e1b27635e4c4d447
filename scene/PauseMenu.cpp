#include "scene/PauseMenu.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/UiSystem.h"

namespace garmora {

void PauseMenu::Show(bool shown) {
    if (shown && !root_) {
        const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(eng::AssetsDir(), kFile);
        for (const std::string& e : file.errors) GM_ERROR(e);
        if (!file.spec) return;
        const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(engine_, *file.spec);
        root_ = built.root();
        resume_ = built.Find("Panel/ResumeBttn");
        quit_ = built.Find("Panel/QuitBttn");
    }
    if (eng::GameObject* root = root_.Get()) root->SetActive(shown);
}

PauseMenu::Choice PauseMenu::Click(const eng::Vec2& screen) {
    auto* ui = engine_.GetModule<eng::ui::UiSystem>();
    if (!ui || !root_ || !root_->activeSelf()) return Choice::None;
    for (eng::GameObject* hit = ui->Raycast(screen); hit;
         hit = hit->transform()->parent() ? hit->transform()->parent()->gameObject() : nullptr) {
        if (hit == resume_.Get()) return Choice::Resume;
        if (hit == quit_.Get()) return Choice::Quit;
    }
    return Choice::None;
}

}  // namespace garmora
