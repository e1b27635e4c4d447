/*
 * Reads a file, up to a byte limit, either through a stream or as pieces that pool workers read
 * straight into one buffer. The piecewise path trusts the size from fstat only until the reads are
 * done. If a piece falls short or the file goes on past that size, the result is dropped and the
 * file is read again as a stream.
 */
#include "engine/persist/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/WorkerPool.h"

namespace eng {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[1 << 16];
    while (text.size() < maxBytes && in) {
        const std::size_t want = std::min(sizeof buf, maxBytes - text.size());
        in.read(buf, static_cast<std::streamsize>(want));
        text.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets failbit as well as eofbit, so only badbit tells a real read error from
    // a short file.
    if (in.bad()) return std::nullopt;
    return text;
}

namespace {

std::optional<FileText> ReadFromStartToEnd(const std::filesystem::path& file, std::size_t maxBytes) {
    std::optional<std::string> text = ReadTextFile(file, maxBytes);
    if (!text) return std::nullopt;
    FileText out;
    out.size = text->size();
    out.bytes = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(out.size, 1));
    std::memcpy(out.bytes.get(), text->data(), out.size);
    return out;
}

// Reads exactly want bytes at `at`; false on an error or an end of file before them.
bool ReadAt(int fd, char* into, std::size_t want, std::size_t at) {
    for (std::size_t done = 0; done < want;) {
        const ssize_t n = ::pread(fd, into + done, want - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file, which here means it is shorter than expected.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<FileText> ReadTextFileInPieces(const std::filesystem::path& file, std::size_t maxBytes,
                                             WorkerPool& pool) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return ReadFromStartToEnd(file, maxBytes);
    FileText out;
    out.size = std::min(static_cast<std::size_t>(st.st_size), maxBytes);
    out.bytes = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(out.size, 1));
    // Rounded up: one byte more than kFilePieceBytes gives 2 pieces, an empty file 0.
    const std::size_t pieces = (out.size + kFilePieceBytes - 1) / kFilePieceBytes;
    std::atomic<bool> whole{true};
    const auto readPiece = [&](std::size_t k) {
        const std::size_t at = k * kFilePieceBytes;
        // Pieces cover separate ranges and pread takes its own offset, so workers share the
        // descriptor and buffer without a lock.
        if (!ReadAt(fd, out.bytes.get() + at, std::min(kFilePieceBytes, out.size - at), at))
            whole.store(false, std::memory_order_relaxed);
    };
    if (pieces > 1) pool.Run(pieces, readPiece);
    else if (pieces == 1) readPiece(0);
    // Shorter than it said, or longer now: the file changed while it was read.
    char more;
    // The one-byte probe also catches files that report size 0 yet have content. It is skipped at
    // maxBytes, where more data is expected.
    if (!whole.load() || (out.size < maxBytes && ::pread(fd, &more, 1, static_cast<off_t>(out.size)) != 0))
        return ReadFromStartToEnd(file, maxBytes);
    return out;
}

}  // namespace eng
