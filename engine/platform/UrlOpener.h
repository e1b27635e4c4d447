#pragma once
// Opening a link in the system browser or mail client. Only http, https and mailto addresses
// without blanks or control characters are opened; one that starts with "-" (which the opener
// would take for an option) is refused. Headless the links are only recorded; in the window the
// desktop's opener runs as `xdg-open URL` from an argument vector (never through a shell) and is
// not waited on (finished openers are reaped at the next open and at the end).
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace eng {

class UrlOpener : public Module {
public:
    // "" when the address may be opened, else why not.
    static std::string Check(const std::string& url);
    // The argument vector the desktop opener is started with.
    static std::vector<std::string> Argv(const std::string& url) { return {"xdg-open", url}; }

    ~UrlOpener() override;
    // The desktop window starts the opener; headless only records.
    bool launch = false;

    // The current engine's opener, or null.
    static UrlOpener* Current();
    // Opens (or, headless, records) the address; false, with a log line, when it is refused or
    // the opener cannot start.
    bool Open(const std::string& url);
    // Every address asked for and accepted, in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    void Reap();
    std::vector<std::string> opened_;
    std::vector<int> children_;
};

}  // namespace eng
