/*
 * Keeps named files in one folder so that a crash leaves either the old or the new content of a
 * replaced file. Text goes to a temporary file in the same folder, is flushed, and is then renamed
 * over the target; a group of files adds a commit list that lets the next start finish the
 * renames. Background writes pass through queue_ to one writer thread, in the order they were
 * asked for, while reads, direct writes, moves and deletes first wait until that queue is idle.
 * mutex_ guards the queue, the writing_ flag and the failed jobs, whose handlers run later on a
 * calling thread.
 */
#include "engine/persist/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/persist/DataFolderLock.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/SaveHealth.h"
#include "engine/persist/TextFile.h"
#include "engine/persist/WriterThread.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
// ".NAME.tmp-XXXXXX": the temporary file of a write in progress.
bool IsTemporary(const std::string& n) { return n.rfind(".", 0) == 0 && n.find(".tmp-") != std::string::npos; }
// The preference store's write-ahead log and its index live beside it while it is open.
bool IsStoreSideFile(const std::string& n) {
    // The name must be longer than the ending, so a file called just ".sqlite-wal" does not match.
    auto ends = [&](const char* s) {
        const std::size_t l = std::strlen(s);
        return n.size() > l && n.compare(n.size() - l, l, s) == 0;
    };
    return ends(".sqlite-wal") || ends(".sqlite-shm") || ends(".sqlite-journal");
}
}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

// The writer empties the queue before it leaves, so joining it completes the writes already asked
// for. Failures are reported after the join, when no more can be added; their handlers therefore
// run inside this destructor and what they capture must still be alive.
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
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "garmora";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "garmora";
    return fs::current_path() / "garmora-data";
}

bool DataFolder::IsPlainName(const std::string& name) {
    // The name is joined straight onto root_, so separators and the dot names would lead out of
    // the folder or to the folder itself. A zero byte would cut the name short once it is passed
    // on as a C string.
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
    // Waiting first makes a write that is still queued visible to the caller; the reads below do
    // the same.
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

// Writes the text to a new, uniquely named file beside its target and returns the path, or an
// empty string with `error` set and the temporary file unlinked. It has to lie in the same folder
// because a rename replaces a file in one step only within a file system. mkstemp makes the file
// readable by its owner alone, so the mode is widened once the content is complete.
std::string DataFolder::WriteTemporary(const std::string& name, const std::string& text,
                                       std::optional<std::size_t> failAfter, std::string& error) {
    auto target = PathOf(name);
    if (target.empty()) {
        error = "refused file name '" + name + "'";
        return {};
    }
    if (!EnsureRoot(error)) return {};
    std::string tmpl = (root_ / ("." + name + ".tmp-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        error = std::string("cannot create a temporary file in ") + root_.string() + ": " + std::strerror(errno);
        return {};
    }
    const std::string tmp(buf.data());
    // With failAfter 40, a text of 100 bytes stops after 40 and then fails; a text of 10 bytes is
    // written whole and still fails below. This rehearses a full disk at a chosen point.
    const std::size_t limit = failAfter ? std::min(text.size(), *failAfter) : text.size();
    std::size_t done = 0;
    bool ok = true;
    while (done < limit) {
        // One write may take fewer bytes than asked, so the loop goes on from `done`; a call
        // interrupted by a signal is simply repeated.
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
    // The content has to reach the disk before the rename does. Otherwise a power cut could leave
    // the target's name on an empty or partial file.
    if (ok && ::fsync(fd) != 0) {
        error = std::string("flush failed: ") + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        return {};
    }
    ::chmod(tmp.c_str(), 0644);
    return tmp;
}

// Flushing a file does not flush the folder entry that names it; renames and removals last through
// a power cut only once the folder itself is flushed.
void DataFolder::SyncRoot() {
    int dfd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Until the rename the old file is untouched, so each failure before it leaves the previous
// content in place.
bool DataFolder::WriteFile(const std::string& name, const std::string& text, std::optional<std::size_t> failAfter,
                           std::string& error) {
    const std::string tmp = WriteTemporary(name, text, failAfter, error);
    if (tmp.empty()) return false;
    if (::rename(tmp.c_str(), PathOf(name).c_str()) != 0) {
        error = std::string("rename failed: ") + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncRoot();  // make the rename itself durable
    return true;
}

// Adds to the file in place, without a temporary file or a flush, so a crash can lose or cut the
// newest lines. When the file would outgrow rollAt it is first renamed to rolledName, replacing an
// earlier file of that name, and a new one is begun.
bool DataFolder::AppendFile(const std::string& name, const std::string& appended, std::size_t rollAt,
                            const std::string& rolledName, std::string& error) {
    std::string why;
    if (!EnsureRoot(why)) {
        error = why;
        return false;
    }
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) {
        error = "not a plain file name";
        return false;
    }
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // With rollAt 1000, a file of 900 bytes and 200 to add, 1100 is over the limit and the file
    // rolls. An empty file never rolls, so text larger than rollAt is still written; rollAt 0
    // turns rolling off.
    if (exists && S_ISREG(st.st_mode) && rollAt > 0 && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) + appended.size() > rollAt) {
        const std::filesystem::path rolled = PathOf(rolledName);
        if (rolled.empty() || ::rename(path.c_str(), rolled.c_str()) != 0) {
            error = std::string("could not be rolled over: ") + std::strerror(errno);
            return false;
        }
        // The name now stands for a file yet to be created, so the check for an unfinished last
        // line must not use the old size.
        st.st_size = 0;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::string text;
    if (exists && st.st_size > 0) {  // a line a crash cut short ends before the new ones
        // Starts as a newline so that a file whose last byte cannot be read gets no extra line
        // break.
        char last = '\n';
        const int rfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (rfd >= 0) {
            if (::pread(rfd, &last, 1, st.st_size - 1) != 1) last = '\n';
            ::close(rfd);
        }
        if (last != '\n') text = "\n";
    }
    text += appended;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// The commit list: one line per file, "<temporary name>/<file name>" (neither holds a '/').
bool DataFolder::WriteGroupFiles(std::vector<GroupFile>& files, std::optional<std::size_t> failAfter,
                                 std::string& error) {
    // temps[i] belongs to files[i]; the renames below rely on the two running in step.
    std::vector<std::string> temps;
    auto dropTemps = [&] {
        for (const std::string& t : temps) ::unlink(t.c_str());
    };
    // Every text is built before any is written, so each build runs whatever happens to the others.
    std::vector<std::string> texts(files.size());
    std::string unbuilt;
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            if (files[i].build) texts[i] = files[i].build();
        } catch (const std::exception& e) {
            if (unbuilt.empty()) unbuilt = files[i].name + ": its text could not be built: " + e.what();
        }
    }
    // Nothing has been written to disk yet, so a text that failed to build leaves the folder as it
    // was.
    if (!unbuilt.empty()) {
        error = std::move(unbuilt);
        return false;
    }
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string why;
        // The testing aid fails the group's last file, once the others are written.
        const std::string tmp =
            WriteTemporary(files[i].name, texts[i], i + 1 == files.size() ? failAfter : std::nullopt, why);
        if (tmp.empty()) {
            error = files[i].name + ": " + why;
            dropTemps();
            return false;
        }
        temps.push_back(tmp);
        list += fs::path(tmp).filename().string() + "/" + files[i].name + "\n";
    }
    // A single file needs no list, since its one rename already happens whole or not at all. For
    // more, WriteFile returns only after flushing the list and the folder, so the list is in place
    // before the first rename.
    if (files.size() > 1 && !WriteFile(kCommitList, list, std::nullopt, error)) {
        error = kCommitList + ": " + error;
        dropTemps();
        return false;
    }
    // From here the group is committed: a crash is finished by the next start.
    bool renamed = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A failed rename does not end the loop: the group is committed, so as many files as
        // possible are brought up to date.
        if (::rename(temps[i].c_str(), PathOf(files[i].name).c_str()) == 0) continue;
        error = files[i].name + ": rename failed: " + std::strerror(errno);
        renamed = false;
        // Only a group of one drops its temporary file here; in a larger group the commit list
        // still names it.
        if (files.size() == 1) ::unlink(temps[i].c_str());
    }
    SyncRoot();
    // A rename that failed keeps the commit list, so the next start tries it again.
    if (files.size() > 1 && renamed) {
        ::unlink(PathOf(kCommitList).c_str());
        SyncRoot();
    }
    return renamed;
}

// Replays the renames of a commit list found at start. Its presence means that all the group's
// temporary files were complete, so going forward is right and the new set replaces the old.
void DataFolder::FinishPendingGroup() {
    const fs::path listPath = root_ / kCommitList;
    std::error_code ec;
    if (!fs::is_regular_file(listPath, ec)) return;
    const std::optional<std::string> text = ReadTextFile(listPath, 1 << 20);
    int finished = 0;
    std::size_t at = 0;
    while (text && at < text->size()) {
        std::size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(at, end - at);
        at = end + 1;
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string tmp = line.substr(0, slash), name = line.substr(slash + 1);
        // The list is read back from disk, so each line is checked again: the source must look
        // like one of our temporary files and both names must stay inside the folder.
        if (!IsPlainName(tmp) || !IsTemporary(tmp) || !IsPlainName(name)) continue;
        // A temporary file that is gone was renamed before the interruption, so it is passed over
        // and replaying the list does no harm.
        if (fs::is_regular_file(root_ / tmp, ec) && ::rename((root_ / tmp).c_str(), (root_ / name).c_str()) == 0)
            ++finished;
    }
    // The renames are made durable before the list goes; the other way round, a second crash could
    // lose both.
    SyncRoot();
    fs::remove(listPath, ec);
    GM_INFO("data folder: finished a group write cut short (", finished, " file(s))");
}

bool DataFolder::WriteGroup(std::vector<GroupFile> files) {
    // Queued writes go first, so an older background write cannot land on top of this newer one.
    Flush();
    lastError_.clear();
    std::optional<std::size_t> failAfter = failAfter_;
    // The testing aid serves one write: it is taken and cleared here whether or not the write
    // succeeds.
    failAfter_.reset();
    if (files.empty() || WriteGroupFiles(files, failAfter, lastError_)) return true;
    SaveHealth::Report(lastError_);
    return false;
}

// Queues the group as one job. The build functions run later on the writer thread, so what they
// capture must stay valid until then and must not be changed by other threads meanwhile.
void DataFolder::WriteGroupInBackground(std::vector<GroupFile> files, FailureHandler onFailure) {
    if (files.empty()) return;
    ReportBackgroundErrors();
    {
        std::lock_guard lock(mutex_);
        Queued job;
        job.name = files.front().name;
        job.failAfter = failAfter_;
        job.onFailure = std::move(onFailure);
        job.group = std::move(files);
        queue_.push_back(std::move(job));
        failAfter_.reset();
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
}

bool DataFolder::WriteNow(const std::string& name, const std::string& text, bool reportFailure) {
    Flush();
    // Cleared after Flush, which may have set it to the error of an earlier background write.
    lastError_.clear();
    std::optional<std::size_t> failAfter = failAfter_;
    failAfter_.reset();
    if (WriteFile(name, text, failAfter, lastError_)) return true;
    if (reportFailure) SaveHealth::Report(name + ": " + lastError_);
    return false;
}

bool DataFolder::Write(const std::string& name, const std::string& text) { return WriteNow(name, text, true); }

// Differs from Write only in that a failure is not passed to SaveHealth; the caller still gets
// false and lastError_ is set.
bool DataFolder::WriteDerived(const std::string& name, const std::string& text) {
    return WriteNow(name, text, false);
}

// Returns without waiting for the disk. Failures of earlier jobs are reported on the way in, so a
// caller's handler may run during a later, unrelated call. The writer thread is started by the
// first job.
void DataFolder::WriteInBackground(const std::string& name, std::string text, FailureHandler onFailure) {
    ReportBackgroundErrors();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({name, std::move(text), failAfter_, std::move(onFailure), {}});
        failAfter_.reset();
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
}

void DataFolder::WriteDerivedInBackground(const std::string& name, std::string text, FailureHandler onFailure) {
    ReportBackgroundErrors();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({name, std::move(text), failAfter_, std::move(onFailure), {}});
        queue_.back().derived = true;
        failAfter_.reset();
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
}

void DataFolder::AppendLogInBackground(const std::string& name, std::string text, FailureHandler onFailure,
                                       std::size_t rollAt, const std::string& rolledName) {
    ReportBackgroundErrors();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({name, std::move(text), failAfter_, std::move(onFailure), {}});
        queue_.back().log = true;
        queue_.back().rollAt = rollAt;
        queue_.back().rolledName = rolledName;
        failAfter_.reset();
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
}

// Takes one job at a time and lets go of the lock while it writes, so callers can keep queueing
// during slow disk work. An error stays in the job rather than in lastError_, which this thread
// never touches.
void DataFolder::WriterLoop() {
    BecomeBatchThread("data folder");
    std::unique_lock lock(mutex_);
    for (;;) {
        // Queueing does not signal wake_, so a job may wait up to kWriterPoll to be noticed,
        // unless WaitIdle or the destructor wakes the thread. False means the time ran out with
        // nothing to do.
        if (!wake_.wait_for(lock, kWriterPoll, [&] { return stop_ || !queue_.empty(); })) continue;
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Queued job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop. Otherwise WaitIdle could see an empty queue while
        // this job is still unwritten.
        writing_ = true;
        lock.unlock();
        const bool ok = job.log              ? AppendFile(job.name, job.text, job.rollAt, job.rolledName, job.error)
                        : job.group.empty() ? WriteFile(job.name, job.text, job.failAfter, job.error)
                                            : WriteGroupFiles(job.group, job.failAfter, job.error);
        if (!ok && !job.log && !job.derived) SaveHealth::Report(job.group.empty() ? job.name + ": " + job.error : job.error);
        // A failed job is kept only for its name, error, handler and kind, so its text and build
        // functions are freed now, outside the lock.
        job.text.clear();
        job.group.clear();
        lock.lock();
        // Stored before idle_ is signalled, so a Flush that wakes up finds this failure.
        if (!ok) backgroundErrors_.push_back(std::move(job));
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void DataFolder::WaitIdle() const {
    std::unique_lock lock(mutex_);
    // Wakes the writer at once instead of leaving the caller to sit out the rest of its poll.
    if (!queue_.empty()) wake_.notify_one();
    idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
}

void DataFolder::ReportBackgroundErrors() {
    std::vector<Queued> failed;
    {
        std::lock_guard lock(mutex_);
        // The list is taken out under the lock and the handlers run without it, because a handler
        // that queues another write locks mutex_ again.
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
        // Must be looked at before the report below empties the list. Failed log appends are
        // reported but do not make the result false; failures reported by an earlier call no
        // longer count.
        failed = std::any_of(backgroundErrors_.begin(), backgroundErrors_.end(), [](const Queued& q) { return !q.log; });
    }
    ReportBackgroundErrors();
    return !failed;
}

bool DataFolder::Delete(const std::string& name) {
    WaitIdle();
    auto p = PathOf(name);
    if (p.empty()) return false;
    std::error_code ec;
    // False also when there was no such file, not just when the removal failed.
    return fs::remove(p, ec);
}

bool DataFolder::MoveInto(const std::string& name, const fs::path& folder) {
    WaitIdle();
    auto p = PathOf(name);
    if (p.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A rename cannot cross file systems, so `folder` has to be on the same one as the data
    // folder.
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
        // With stamp 1000, "a.json" becomes "a.json.corrupt-1000", and if that is taken
        // "a.json.corrupt-1000-1", so files set aside within the same second do not overwrite each
        // other.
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
    // Has to come before the sweep: the temporary files of a committed group hold its only new
    // content, and the loop below would delete them.
    FinishPendingGroup();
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
        // Leaves out the folder's own housekeeping files, so callers see only files stored by
        // name.
        if (IsTemporary(n) || IsStoreSideFile(n) || n == DataFolderLock::kFileName || n == kCommitList) continue;
        if (e.is_regular_file(ec)) out.push_back(n);
    }
    // Directory iteration has no set order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
