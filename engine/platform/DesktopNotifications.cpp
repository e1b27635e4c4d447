/*
 * Sends notifications to the desktop's service over D-Bus and reports back which ones were
 * clicked. Post opens the connection through Connect on first need, sends one Notify call and
 * files the intent under the id the service returns. PollClicked later drains the incoming signals
 * without waiting and trades each known id for its intent. Both failure paths share one flag, so a
 * missing bus or service is logged once per object, not at each post.
 */
#include "engine/platform/DesktopNotifications.h"

#include <dbus/dbus.h>

#include <cstdint>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kCallTimeoutMs = 1000;
}  // namespace

// Keeps the D-Bus types out of the header. A non-null bus_ means the connection in it is open, and
// this class owns it.
struct DesktopNotifications::Bus {
    DBusConnection* connection = nullptr;
};

DesktopNotifications::DesktopNotifications(std::string appName) : appName_(std::move(appName)) {}

DesktopNotifications::~DesktopNotifications() {
    if (!bus_) return;
    // A private connection has to be closed before its last reference is dropped; the unref alone
    // does not close it.
    dbus_connection_close(bus_->connection);
    dbus_connection_unref(bus_->connection);
    delete bus_;
}

bool DesktopNotifications::Connect() {
    if (bus_) return true;
    DBusError error;
    dbus_error_init(&error);
    // Private, because libdbus forbids closing the shared connection, which the destructor would
    // otherwise do to other users in the process.
    DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!c) {
        if (!warned_) GM_INFO("desktop notifications: no session bus (", error.message ? error.message : "", ")");
        warned_ = true;
        dbus_error_free(&error);
        return false;
    }
    // Bus connections exit the process on disconnect by default, so without this the end of the
    // session bus would end the game.
    dbus_connection_set_exit_on_disconnect(c, false);
    // Asks the bus to route the click signals here. Passing an error makes this call wait for the
    // bus's answer.
    dbus_bus_add_match(c, "type='signal',interface='org.freedesktop.Notifications',member='ActionInvoked'", &error);
    dbus_error_free(&error);
    bus_ = new Bus{c};
    return true;
}

bool DesktopNotifications::Post(const svc::PostedNotification& n) {
    if (!Connect()) return false;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!call) return false;
    const char* app = appName_.c_str();
    // 0 asks for a new notification instead of replacing one already shown.
    const dbus_uint32_t replaces = 0;
    const char* icon = "";
    const char* summary = n.title.c_str();
    const char* body = n.text.c_str();
    // -1 leaves the display time to the service.
    const dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    // Actions are a flat list of key and label pairs, so the two strings appended below make up
    // one action.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    const char* key = "default";
    const char* label = "Open";
    dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &key);
    dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &label);
    dbus_message_iter_close_container(&args, &actions);
    // Notify's signature includes the hints dictionary, so it is appended even when empty.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);

    DBusError error;
    dbus_error_init(&error);
    // Blocks the caller for at most kCallTimeoutMs. Signals that arrive meanwhile stay queued for
    // PollClicked.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_->connection, call, kCallTimeoutMs, &error);
    dbus_message_unref(call);
    if (!reply) {
        if (!warned_) GM_INFO("desktop notifications: no notification service (", error.message ? error.message : "", ")");
        warned_ = true;
        dbus_error_free(&error);
        return false;
    }
    dbus_uint32_t id = 0;
    const bool ok = dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    dbus_message_unref(reply);
    if (!ok) return false;
    intents_[id] = n.intent;
    return true;
}

std::vector<std::string> DesktopNotifications::PollClicked() {
    std::vector<std::string> clicked;
    if (!bus_) return clicked;
    // A timeout of 0 moves whatever is ready on the socket and returns at once.
    dbus_connection_read_write(bus_->connection, 0);
    while (DBusMessage* msg = dbus_connection_pop_message(bus_->connection)) {
        if (dbus_message_is_signal(msg, kInterface, "ActionInvoked")) {
            DBusError error;
            dbus_error_init(&error);
            dbus_uint32_t id = 0;
            const char* action = nullptr;
            if (dbus_message_get_args(msg, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action,
                                      DBUS_TYPE_INVALID)) {
                // The signal can also concern another program's notification, whose id is not in
                // the map.
                if (auto it = intents_.find(id); it != intents_.end()) {
                    clicked.push_back(it->second);
                    // Each id yields its intent once; a repeated signal for it finds nothing.
                    intents_.erase(it);
                }
            }
            dbus_error_free(&error);
        }
        dbus_message_unref(msg);
    }
    return clicked;
}

}  // namespace eng
