/*
 * Checks a link, records it and, when launch is set, hands it to a child process. Open runs Check
 * first, so a refused address is neither recorded nor started. The ids of started children are
 * kept until Reap or the destructor collects them.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace eng {

std::string UrlOpener::Check(const std::string& url) {
    if (url.empty()) return "is empty";
    if (url[0] == '-') return "starts with \"-\"";
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "holds a blank or a control character";
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return {};
    return "is not an http, https or mailto address";
}

UrlOpener* UrlOpener::Current() { return Engine::HasCurrent() ? Engine::Current().GetModule<UrlOpener>() : nullptr; }

UrlOpener::~UrlOpener() {
    for (int pid : children_) waitpid(pid, nullptr, WNOHANG);
}

void UrlOpener::Reap() {
    std::vector<int> running;
    // waitpid gives 0 while a child still runs; finished ones are collected by the call and
    // dropped.
    for (int pid : children_)
        if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
    children_ = std::move(running);
}

bool UrlOpener::Open(const std::string& url) {
    if (const std::string why = Check(url); !why.empty()) {
        GM_ERROR("link not opened: the address ", why);
        return false;
    }
    opened_.push_back(url);
    if (!launch) return true;
    Reap();
    // argv points into these strings, so args must stay alive and unchanged until the spawn
    // returns.
    std::vector<std::string> args = Argv(url);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        GM_ERROR("link not opened: xdg-open could not start (error ", rc, ")");
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace eng
