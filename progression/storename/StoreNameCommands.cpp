/*
 * Lets scripts type into a focused field, press enter or backspace and serve customers, and adds
 * snapshot sections for the store name and the day-start popups. Each command is a pair of
 * functions: the first checks the arguments and returns an error text or an empty string, the
 * second parses the same arguments again and acts. The second does not look at the parse error, so
 * it relies on the arguments having passed the first. Typing and key presses go through the input
 * system, while customers are served directly on the shop level controller.
 */
#include "progression/storename/StoreNameCommands.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/persist/JsonReader.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/script/ScriptCommands.h"
#include "engine/script/Snapshot.h"
#include "engine/services/ReviewService.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/PlayerController.h"
#include "progression/daystart/DayStartPopUpsCanvas.h"
#include "progression/level/ShopLevelController.h"
#include "progression/storename/StoreName.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "services/review/RateUsCaller.h"
#include "services/review/RateUsHandler.h"

namespace garmora {

namespace {

// Being selected is not enough: a field can be the selected object without having focus, and then
// null is returned.
eng::ui::InputField* FocusedField(eng::Engine& e) {
    auto* ui = e.GetModule<eng::ui::UiSystem>();
    eng::GameObject* sel = ui ? ui->selected() : nullptr;
    auto* field = sel ? sel->GetComponent<eng::ui::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

struct KeyArgs {
    bool enter = false;
    int count = 1;
};
// Returns an empty string on success. "enter" gives one press and "backspace 5" gives five, while
// "enter 0", "enter fast" and "enter 3 4" are refused.
std::string ParseKey(const std::string& args, KeyArgs& k) {
    std::istringstream in(args);
    std::string key, more;
    in >> key;
    if (key != "enter" && key != "backspace") return "takes enter or backspace";
    k.enter = key == "enter";
    if (in >> k.count) {
        if (k.count < 1 || k.count > 1000) return "takes a count from 1 to 1000";
    } else if (!in.eof()) {
        // With nothing after the key the stream is at its end, the read leaves k.count at 1 and
        // this branch is passed over. Other text, such as "fast", stops the read earlier and ends
        // up here.
        return "takes a count from 1 to 1000";
    }
    if (in >> more) return "takes a key and a count";
    return {};
}

// Anything after the number is refused, so "12x" fails although 12 was read. A number too large
// for an int fails the read itself.
std::string ParseCount(const std::string& args, int& n) {
    std::istringstream in(args);
    std::string more;
    if (!(in >> n) || (in >> more) || n < 1 || n > 100000) return "takes a number of customers from 1 to 100000";
    return {};
}

nlohmann::json StoreNameSnapshot(eng::Engine& e) {
    ReferenceManager* refs = ReferenceManager::Instance();
    StoreName* owner = refs ? refs->StoreName : nullptr;
    if (!owner) return nullptr;
    StoreNamePopupCanvas* popup = owner->storeNamePopUpCanvas;
    nlohmann::json signs = nlohmann::json::array();
    // A missing sign is entered as null, so the array keeps two entries and the second is still
    // storeName2.
    for (eng::TextMesh* t : {owner->storeName1, owner->storeName2}) signs.push_back(t ? nlohmann::json(t->text) : nullptr);
    nlohmann::json field = nullptr;
    const bool open = popup && popup->IsOpen();
    // An open popup takes precedence over the sign fields. With neither open, field stays null.
    if (open && popup->nameTextInputField) field = popup->nameTextInputField->text();
    else if (eng::ui::InputField* f = owner->OpenField()) field = f->text();
    nlohmann::json fov = nullptr;
    if (refs->PlayerController && refs->PlayerController->playerCam) fov = refs->PlayerController->playerCam->fieldOfView;
    (void)e;
    // The name is the stored one, so it can differ from the signs while someone is typing.
    return {{"name", owner->StoredName()},
            {"signs", signs},
            {"mode", StoreName::RewardedMode() ? "rewarded" : "direct"},
            {"popupOpen", open},
            {"field", field},
            {"fieldOfView", fov}};
}

nlohmann::json DayStartSnapshot(eng::Engine& e) {
    UICanvases* ui = UICanvases::Current();
    DayStartPopUpsCanvas* chain = ui ? ui->dayStartPopUpsCanvas : nullptr;
    if (!chain) return nullptr;
    RateUsHandler* handler = nullptr;
    if (chain->rateUsCaller && chain->rateUsCaller->RateUsPanel)
        handler = chain->rateUsCaller->RateUsPanel->GetComponent<RateUsHandler>();
    // The panel counts as open until it is answered, even if its object is still active after
    // that.
    const bool open = handler && handler->gameObject()->activeInHierarchy() && !handler->answered();
    nlohmann::json review = nlohmann::json::array();
    if (auto* service = e.GetModule<eng::svc::ReviewService>())
        for (const std::string& call : service->log()) review.push_back(call);
    return {{"step", chain->step()},
            {"rateUs", {{"open", open}, {"stars", handler ? handler->rateValue : 0}}},
            {"review", review}};
}

}  // namespace

// Turns a script argument into the text to type, or nullopt for a bad escape. One surrounding pair
// of quotes is removed first; a single quote mark on its own is kept as text.
std::optional<std::string> TypedText(const std::string& args) {
    std::string body = args;
    if (body.size() >= 2 && body.front() == '"' && body.back() == '"') body = body.substr(1, body.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') {
            out += body[i];
            continue;
        }
        // Steps from the backslash to the letter after it. A backslash at the very end has no
        // letter and is refused.
        if (++i >= body.size()) return std::nullopt;
        switch (body[i]) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'u': {
                const std::size_t close = body.find('}', i);
                if (i + 1 >= body.size() || body[i + 1] != '{' || close == std::string::npos || close == i + 2)
                    return std::nullopt;
                const std::string hex = body.substr(i + 2, close - i - 2);
                // Must come before std::stoul, which throws on text without digits or on a value
                // out of range. Six hex digits fit in an unsigned long.
                if (hex.size() > 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    return std::nullopt;
                const unsigned long cp = std::stoul(hex, nullptr, 16);
                // Values above 0x10FFFF and the surrogate range are not characters that UTF-8 can
                // encode.
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
                eng::json::AppendUtf8(out, static_cast<std::uint32_t>(cp));
                // Moves to the closing brace; the loop's own increment then steps past it.
                i = close;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

void AddStoreNameScriptCommands(eng::Engine& engine) {
    if (auto* snapshot = engine.GetModule<eng::StateSnapshot>()) {
        snapshot->AddSection("storeName", StoreNameSnapshot);
        snapshot->AddSection("dayStart", DayStartSnapshot);
    }
    auto* table = engine.GetModule<eng::ScriptCommands>();
    // The snapshot sections are already added by now, so they do not depend on the command table.
    if (!table) return;
    table->Add({"type", "type TEXT",
                [](const std::string& args) {
                    return args.empty() ? std::string("takes the text to type")
                           : TypedText(args) ? std::string()
                                             : std::string("has a bad escape (\\t, \\n, \\\\, \\\" or \\u{HEX})");
                },
                [](eng::Engine& e, eng::PlayDriver&, const std::string& args) {
                    if (!FocusedField(e)) return eng::ScriptStepResult{1, "type: no field is focused"};
                    // Dereferences the result without a test, which holds because the check above
                    // accepts just the arguments TypedText can decode.
                    if (auto* input = e.GetModule<eng::InputSystem>()) input->InjectText(*TypedText(args));
                    return eng::ScriptStepResult{};
                }});
    table->Add({"key", "key enter|backspace [N]",
                [](const std::string& args) {
                    KeyArgs k;
                    return ParseKey(args, k);
                },
                [](eng::Engine& e, eng::PlayDriver&, const std::string& args) {
                    KeyArgs k;
                    ParseKey(args, k);
                    // Focus is checked once, before the first press, and not again between
                    // repeats.
                    if (!FocusedField(e)) return eng::ScriptStepResult{1, "key: no field is focused"};
                    auto* input = e.GetModule<eng::InputSystem>();
                    for (int i = 0; input && i < k.count; ++i) k.enter ? input->InjectSubmit() : input->InjectBackspace();
                    return eng::ScriptStepResult{};
                }});
    table->Add({"add-xp", "add-xp N",
                [](const std::string& args) {
                    int n = 0;
                    return ParseCount(args, n);
                },
                [](eng::Engine&, eng::PlayDriver&, const std::string& args) {
                    int n = 0;
                    ParseCount(args, n);
                    ReferenceManager* refs = ReferenceManager::Instance();
                    ShopLevelController* level = refs ? refs->shopLevelController : nullptr;
                    if (!level) return eng::ScriptStepResult{1, "add-xp: the gameplay scene has no shop level"};
                    // N counts customers, not points: each round is one ServeCustomer call, and
                    // the level controller decides what it is worth.
                    for (int i = 0; i < n; ++i) level->ServeCustomer();
                    return eng::ScriptStepResult{};
                }});
}

}  // namespace garmora
