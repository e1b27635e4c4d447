#include "engine/persist/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/persist/DataFolderLock.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/SaveHealth.h"
#include "engine/persist/TextFile.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
// ".NAME.tmp-XXXXXX": the temporary file of a write in progress.
bool IsTemporary(const std::string& n) { return n.rfind(".", 0) == 0 && n.find(".tmp-") != std::string::npos; }
// The preference store's write-ahead log and its index live beside it while it is open.
bool IsStoreSideFile(const std::string& n) {
    auto ends = [&](const char* s) {
        const std::size_t l = std::strlen(s);
        return n.size() > l && n.compare(n.size() - l, l, s) == 0;
    };
    return ends(".sqlite-wal") || ends(".sqlite-shm") || ends(".sqlite-journal");
}
}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

DataFolder::~DataFolder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    ReportBackgroundErrors();
}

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

bool DataFolder::EnsureRoot(std::string& error) {
    std::error_code ec;
    if (fs::is_directory(root_, ec)) return true;
    fs::create_directories(root_, ec);
    if (ec) {
        error = "the data folder " + root_.string() + " cannot be created: " + ec.message();
        return false;
    }
    return true;
}

bool DataFolder::Exists(const std::string& name) const {
    WaitIdle();
    auto p = PathOf(name);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::optional<std::string> DataFolder::Read(const std::string& name) const {
    WaitIdle();
    auto p = PathOf(name);
    if (p.empty()) return std::nullopt;
    // One byte past the save limit is enough for the parser to refuse the file as too large.
    return ReadTextFile(p, json::kSaveLimits.maxBytes + 1);
}

std::optional<FileText> DataFolder::ReadInPieces(const std::string& name) const {
    WaitIdle();
    auto p = PathOf(name);
    if (p.empty()) return std::nullopt;
    return ReadTextFileInPieces(p, json::kSaveLimits.maxBytes + 1, WorkerPool::Shared());
}

bool DataFolder::WriteFile(const std::string& name, const std::string& text, std::optional<std::size_t> failAfter,
                           std::string& error) {
    auto target = PathOf(name);
    if (target.empty()) {
        error = "refused file name '" + name + "'";
        return false;
    }
    if (!EnsureRoot(error)) return false;
    std::string tmpl = (root_ / ("." + name + ".tmp-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        error = std::string("cannot create a temporary file in ") + root_.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string tmp(buf.data());
    const std::size_t limit = failAfter ? std::min(text.size(), *failAfter) : text.size();
    std::size_t done = 0;
    bool ok = true;
    while (done < limit) {
        ssize_t n = ::write(fd, text.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("write failed: ") + std::strerror(errno);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && failAfter) {
        error = "write failed: no space left on device";
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        error = std::string("flush failed: ") + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    if (ok) {
        ::chmod(tmp.c_str(), 0644);
        if (::rename(tmp.c_str(), target.c_str()) != 0) {
            error = std::string("rename failed: ") + std::strerror(errno);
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

bool DataFolder::WriteNow(const std::string& name, const std::string& text, bool reportFailure) {
    Flush();
    lastError_.clear();
    std::optional<std::size_t> failAfter = failAfter_;
    failAfter_.reset();
    if (WriteFile(name, text, failAfter, lastError_)) return true;
    if (reportFailure) SaveHealth::Report(name + ": " + lastError_);
    return false;
}

bool DataFolder::Write(const std::string& name, const std::string& text) { return WriteNow(name, text, true); }

bool DataFolder::WriteDerived(const std::string& name, const std::string& text) {
    return WriteNow(name, text, false);
}

void DataFolder::WriteInBackground(const std::string& name, std::string text, FailureHandler onFailure) {
    ReportBackgroundErrors();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({name, std::move(text), failAfter_, std::move(onFailure), {}});
        failAfter_.reset();
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
    wake_.notify_one();
}

void DataFolder::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Queued job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        const bool ok = WriteFile(job.name, job.text, job.failAfter, job.error);
        if (!ok) SaveHealth::Report(job.name + ": " + job.error);
        job.text.clear();
        lock.lock();
        if (!ok) backgroundErrors_.push_back(std::move(job));
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void DataFolder::WaitIdle() const {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
}

void DataFolder::ReportBackgroundErrors() {
    std::vector<Queued> failed;
    {
        std::lock_guard lock(mutex_);
        failed.swap(backgroundErrors_);
    }
    for (Queued& f : failed) {
        lastError_ = f.error;
        if (f.onFailure) f.onFailure(f.error);
        else GM_ERROR("data folder: cannot write ", f.name, ": ", f.error);
    }
}

bool DataFolder::Flush() {
    WaitIdle();
    bool failed;
    {
        std::lock_guard lock(mutex_);
        failed = !backgroundErrors_.empty();
    }
    ReportBackgroundErrors();
    return !failed;
}

bool DataFolder::Delete(const std::string& name) {
    WaitIdle();
    auto p = PathOf(name);
    if (p.empty()) return false;
    std::error_code ec;
    return fs::remove(p, ec);
}

bool DataFolder::MoveInto(const std::string& name, const fs::path& folder) {
    WaitIdle();
    auto p = PathOf(name);
    if (p.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::rename(p, folder / name, ec);
    if (ec) lastError_ = "cannot move " + name + " into " + folder.string() + ": " + ec.message();
    return !ec;
}

std::optional<std::string> DataFolder::MoveAside(const std::string& name) {
    WaitIdle();
    auto p = PathOf(name);
    if (p.empty()) return std::nullopt;
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::string aside = name + ".corrupt-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : std::string());
        if (fs::exists(root_ / aside, ec)) continue;
        fs::rename(p, root_ / aside, ec);
        if (ec) {
            lastError_ = "cannot move " + name + " aside: " + ec.message();
            return std::nullopt;
        }
        return aside;
    }
    lastError_ = "cannot move " + name + " aside: every aside name is taken";
    return std::nullopt;
}

int DataFolder::RemoveStaleTemporaries() {
    WaitIdle();
    int removed = 0;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) return 0;
    for (auto& e : fs::directory_iterator(root_, ec)) {
        const std::string n = e.path().filename().string();
        if (IsTemporary(n) && e.is_regular_file(ec) && fs::remove(e.path(), ec)) ++removed;
    }
    if (removed) GM_INFO("data folder: removed ", removed, " temporary file(s) of unfinished writes");
    return removed;
}

std::vector<std::string> DataFolder::List() const {
    WaitIdle();
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) return out;
    for (auto& e : fs::directory_iterator(root_, ec)) {
        std::string n = e.path().filename().string();
        if (IsTemporary(n) || IsStoreSideFile(n) || n == DataFolderLock::kFileName) continue;
        if (e.is_regular_file(ec)) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
