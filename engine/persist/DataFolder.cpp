#include "engine/persist/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/persist/TextFile.h"

namespace fs = std::filesystem;

namespace eng {

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

fs::path DataFolder::DefaultPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "garmora";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "garmora";
    return fs::current_path() / "garmora-data";
}

bool DataFolder::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

fs::path DataFolder::PathOf(const std::string& name) const {
    if (!IsPlainName(name)) return {};
    return root_ / name;
}

bool DataFolder::EnsureRoot() {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) {
        lastError_ = "cannot create " + root_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool DataFolder::Exists(const std::string& name) const {
    auto p = PathOf(name);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::optional<std::string> DataFolder::Read(const std::string& name) const {
    auto p = PathOf(name);
    if (p.empty()) return std::nullopt;
    return ReadTextFile(p);
}

bool DataFolder::Write(const std::string& name, const std::string& text) {
    lastError_.clear();
    auto target = PathOf(name);
    if (target.empty()) {
        lastError_ = "refused file name '" + name + "'";
        return false;
    }
    if (!EnsureRoot()) return false;
    std::string tmpl = (root_ / ("." + name + ".tmp-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        lastError_ = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    const std::string tmp(buf.data());
    std::size_t limit = text.size();
    bool injected = false;
    if (failAfter_) {
        limit = std::min(limit, *failAfter_);
        injected = true;
        failAfter_.reset();
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < limit) {
        ssize_t n = ::write(fd, text.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            lastError_ = std::string("write failed: ") + std::strerror(errno);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && injected) {
        lastError_ = "write failed: no space left on device";
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        lastError_ = std::string("flush failed: ") + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    if (ok) {
        ::chmod(tmp.c_str(), 0644);
        if (::rename(tmp.c_str(), target.c_str()) != 0) {
            lastError_ = std::string("rename failed: ") + std::strerror(errno);
            ok = false;
        }
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool DataFolder::Delete(const std::string& name) {
    auto p = PathOf(name);
    if (p.empty()) return false;
    std::error_code ec;
    return fs::remove(p, ec);
}

std::vector<std::string> DataFolder::List() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) return out;
    for (auto& e : fs::directory_iterator(root_, ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind(".", 0) == 0 && n.find(".tmp-") != std::string::npos) continue;
        if (e.is_regular_file(ec)) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
