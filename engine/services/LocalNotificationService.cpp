/*
 * Keeps the permission, the channels and the schedule in memory and fires notifications by
 * comparing their time with the local clock. CatchUp moves what is due from scheduled_ to shown_,
 * and the calls that read or change the schedule run it first, so they work on a list with nothing
 * overdue. Scheduling depends on an allowed permission and a registered channel. The permission is
 * taken from a pending request, the cached value, the run's answer or the stored file, in that
 * order.
 */
#include "engine/services/LocalNotificationService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Selectable.h"

namespace eng::svc {

namespace {
constexpr const char* kAllowBttn = "Panel/AllowBttn";
constexpr const char* kDenyBttn = "Panel/DenyBttn";
}  // namespace

std::vector<std::string> PermissionCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    const ui::BindingNeed button = ui::NeedOf<ui::Button>();
    ui::CheckBinding(spec, spec.root, "Allow", kAllowBttn, button, errors);
    ui::CheckBinding(spec, spec.root, "Don't allow", kDenyBttn, button, errors);
    return errors;
}

bool LocalNotificationService::ParseAnswer(const std::string& word, Answer& out) {
    if (word == "ask") out = Answer::Ask;
    else if (word == "allow") out = Answer::Allow;
    else if (word == "deny") out = Answer::Deny;
    else return false;
    return true;
}

const char* LocalNotificationService::PermissionName(Permission p) {
    switch (p) {
        case Permission::NotAsked: return "notAsked";
        case Permission::Pending: return "pending";
        case Permission::Allowed: return "allowed";
        case Permission::Denied: return "denied";
    }
    return "notAsked";
}

LocalNotificationService::Permission LocalNotificationService::permission() const {
    if (pending_) return Permission::Pending;
    if (permission_) return *permission_;
    // The run's answer stands for a system setting the player made earlier.
    if (answer == Answer::Allow) return Permission::Allowed;
    if (answer == Answer::Deny) return Permission::Denied;
    // Cached before the read, so a missing or unreadable file is not opened again on each call.
    permission_ = Permission::NotAsked;
    DataFolder& folder = engine_.data();
    const std::optional<std::string> text = folder.Read(kPermissionFile);
    if (!text) return *permission_;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const auto allowed = doc.is_object() ? doc.find("allowed") : doc.end();
    // Text that does not parse, a document that is no object and a missing key all end up as
    // end(), which is tested first so that it is never dereferenced.
    if (allowed == doc.end() || !allowed->is_boolean()) {
        const std::optional<std::string> aside = folder.MoveAside(kPermissionFile);
        GM_WARN("notifications: ", kPermissionFile, " cannot be read; ",
                aside ? "moved aside as " + *aside : "left in place: " + folder.lastError(),
                "; the permission counts as not asked");
        return *permission_;
    }
    permission_ = allowed->get<bool>() ? Permission::Allowed : Permission::Denied;
    return *permission_;
}

void LocalNotificationService::RequestPermission() {
    if (permission() != Permission::NotAsked) {
        // Already answered: the system answers again at once, with no dialog.
        if (!pending_ && !permission_) permission_ = permission();
        return;
    }
    // From here permission() reports Pending, which turns further requests away until AnswerDialog
    // clears the flag.
    pending_ = true;
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(AssetsDir(), kPermissionCanvasFile);
    for (const std::string& e : file.errors) GM_ERROR(e);
    if (!file.spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(engine_, *file.spec);
    GameObject* root = built.root();
    if (!root) return;
    engine_.DontDestroyOnLoad(root);
    root->SetActive(true);
    dialog_ = Ref<GameObject>(root);
    if (auto* b = built.Get<ui::Button>(kAllowBttn)) b->onClick.AddListener([this] { AnswerDialog(true); });
    if (auto* b = built.Get<ui::Button>(kDenyBttn)) b->onClick.AddListener([this] { AnswerDialog(false); });
}

void LocalNotificationService::AnswerDialog(bool allow) {
    // A second click, or an answer with no request open, changes nothing.
    if (!pending_) return;
    pending_ = false;
    if (GameObject* root = dialog_.Get()) engine_.Destroy(root);
    dialog_ = {};
    Store(allow ? Permission::Allowed : Permission::Denied);
}

void LocalNotificationService::Store(Permission p) {
    // Set before the write, so the answer holds for this run even when the file cannot be written.
    permission_ = p;
    const std::string text = std::string("{\"allowed\":") + (p == Permission::Allowed ? "true" : "false") + "}\n";
    if (!engine_.data().Write(kPermissionFile, text))
        GM_WARN("notifications: the answer could not be kept: ", engine_.data().lastError());
}

void LocalNotificationService::RegisterChannel(const Channel& channel) {
    ++channelRegistrations_;
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == channel.id; });
    // Replaced in place, so the channel keeps its position; the registration count still goes up.
    if (it != channels_.end()) *it = channel;
    else channels_.push_back(channel);
}

bool LocalNotificationService::Schedule(const PostedNotification& n) {
    CatchUp();
    if (!allowed()) return false;
    if (std::none_of(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == n.channel; })) {
        GM_WARN("notifications: no channel \"", n.channel, "\"; notification ", n.id, " not scheduled");
        return false;
    }
    // Comes after the checks, so a refused call leaves an earlier notification with this id
    // scheduled. A time already past is accepted and fires at the next catch-up.
    Cancel(n.id);
    scheduled_.push_back(n);
    return true;
}

void LocalNotificationService::Cancel(int id) {
    CatchUp();
    std::erase_if(scheduled_, [id](const PostedNotification& n) { return n.id == id; });
}

void LocalNotificationService::CancelAll() {
    CatchUp();
    ++cancelAlls_;
    scheduled_.clear();
    // Only the count of displayed notifications drops; shown_ keeps its full record.
    displayed_ = 0;
}

std::vector<PostedNotification> LocalNotificationService::scheduled() {
    CatchUp();
    return scheduled_;
}

std::optional<std::string> LocalNotificationService::AppWasOpenFromNotification() {
    CatchUp();
    return openedFrom_;
}

void LocalNotificationService::CatchUp() {
    if (scheduled_.empty()) return;
    const auto now = engine_.localClock().Now().utc;
    std::vector<PostedNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // A time equal to now is due. Due entries leave the schedule before any is posted.
        if (it->at.utc <= now) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    // Fires in time order, not in the order of scheduling. Entries for 10:05, 10:00 and 10:05
    // found together fire as 10:00, then the two 10:05 ones as they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const PostedNotification& a, const PostedNotification& b) { return a.at.utc < b.at.utc; });
    for (PostedNotification& n : due) {
        // Post has to come before the next line, which moves the notification away.
        const bool desktop = desktop_ && desktop_->Post(n);
        shown_.push_back({std::move(n), desktop ? "desktop" : "listed"});
        ++displayed_;
    }
}

void LocalNotificationService::Update() {
    // Runs before the desktop check, so notifications also fire, as listed, when no desktop is
    // attached.
    CatchUp();
    if (!desktop_) return;
    for (std::string& intent : desktop_->PollClicked()) {
        // With several clicks in one poll the last intent stays, while onClicked runs for each.
        openedFrom_ = std::move(intent);
        if (onClicked) onClicked();
    }
}

void LocalNotificationService::OnApplicationPause(bool paused) {
    if (paused) openedFrom_.reset();
}

}  // namespace eng::svc
