#include "engine/persist/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace eng {
namespace {

// The holder's process id as it wrote it, or empty.
std::string HolderId(int fd) {
    char buf[24] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string id;
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) id += buf[i];
    return id;
}

}  // namespace

DataFolderLock::DataFolderLock(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder this user may read but not write: a lock file already there still locks.
    const bool writable = fd_ >= 0;
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        message_ = "the data folder " + folder.string() + " cannot be locked: " + std::strerror(errno);
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            state_ = State::InUse;
            const std::string id = HolderId(fd_);
            message_ = "the data folder " + folder.string() + " is in use by another game" +
                       (id.empty() ? std::string() : " (process " + id + ")");
        } else {
            message_ = "the data folder " + folder.string() + " cannot be locked: " + std::strerror(err);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    // The id only helps the line another game prints; the lock holds without it.
    if (writable && ::ftruncate(fd_, 0) == 0) {
        const std::string id = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace eng
