/*
 * Builds the pause panel from its canvas file when it is first shown, keeps references to its
 * three buttons, and afterwards just switches the panel on and off. Clicks are resolved by a
 * direct UI raycast and returned as a choice, which the caller must act on.
 */
#include "scene/PauseMenu.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/interaction/GameplayCanvas.h"

namespace garmora {

namespace {
constexpr const char* kResumePath = "Panel/ResumeBttn";
constexpr const char* kSettingsPath = "Panel/SettingsBttn";
constexpr const char* kQuitPath = "Panel/QuitBttn";
}  // namespace

// Uses the same paths as Show, so a button renamed in the file is reported here.
std::vector<std::string> PauseMenu::Errors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    const eng::ui::BindingNeed button = eng::ui::NeedOf<eng::ui::Button>();
    eng::ui::CheckBinding(spec, spec.root, "Resume", kResumePath, button, errors);
    eng::ui::CheckBinding(spec, spec.root, "Settings", kSettingsPath, button, errors);
    eng::ui::CheckBinding(spec, spec.root, "Quit", kQuitPath, button, errors);
    return errors;
}

void PauseMenu::Show(bool shown) {
    // Load errors are logged, but only a missing spec stops the build; root_ then stays empty and
    // the next Show(true) tries again.
    if (shown && !root_) {
        const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(eng::AssetsDir(), kFile);
        for (const std::string& e : file.errors) GM_ERROR(e);
        if (!file.spec) return;
        const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(engine_, *file.spec);
        root_ = built.root();
        resume_ = built.Find(kResumePath);
        settings_ = built.Find(kSettingsPath);
        quit_ = built.Find(kQuitPath);
    }
    if (eng::GameObject* root = root_.Get()) root->SetActive(shown);
}

void PauseMenu::OpenSettings() {
    ReferenceManager* refs = ReferenceManager::Instance();
    // Does nothing when there is no reference manager or no HUD.
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) hud->OnSettingsBttnClicked();
}

PauseMenu::Choice PauseMenu::Click(const eng::Vec2& screen) {
    auto* ui = engine_.GetModule<eng::ui::UiSystem>();
    if (!ui || !root_ || !root_->activeSelf()) return Choice::None;
    // The ray may hit a child of a button, such as its label, so the search climbs through the
    // parents until a button matches.
    for (eng::GameObject* hit = ui->Raycast(screen); hit;
         hit = hit->transform()->parent() ? hit->transform()->parent()->gameObject() : nullptr) {
        if (hit == resume_.Get()) return Choice::Resume;
        if (hit == settings_.Get()) return Choice::Settings;
        if (hit == quit_.Get()) return Choice::Quit;
    }
    return Choice::None;
}

}  // namespace garmora
