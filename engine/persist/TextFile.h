#pragma once
// Reading a whole text file (content tables, scripts, language files); nullopt when it cannot be
// opened or read. At most maxBytes are read, so a huge or endless file (a device) cannot stall or
// exhaust memory; a caller that needs the whole file checks the size it got against its limit
// (the JSON parser refuses a text past its limit, which is below the default).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {
class WorkerPool;

inline constexpr std::size_t kMaxTextFileBytes = (64u << 20) + 1;

// True when the text is empty or white space only (a save file that holds nothing).
inline bool IsBlankText(std::string_view text) {
    for (unsigned char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    return true;
}
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes);

// The bytes of a file read whole, in a buffer that was not cleared before the read filled it.
struct FileText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {bytes.get(), size}; }
};

// ReadTextFile for a long file read once, such as a save list at start. A regular file is read
// into a buffer of its length, in pieces of kFilePieceBytes, each with its own positioned read
// on the worker pool, so the copies out of the page cache run side by side. Anything else (a
// pipe, a device), or a file whose length changes while it is read, is read from start to end
// as ReadTextFile does. Gives the same bytes as ReadTextFile.
inline constexpr std::size_t kFilePieceBytes = 64 * 1024;
std::optional<FileText> ReadTextFileInPieces(const std::filesystem::path& file, std::size_t maxBytes,
                                             WorkerPool& pool);

// A content file read and handed to its parser as parse(text, name), name being what the
// parser's messages call the file. A file that cannot be read gives the parser's result type
// with the one error "<name>: cannot be read", so every table reports it the same way.
template <class Parse>
auto LoadContentFile(const std::filesystem::path& file, const std::string& name, Parse&& parse) {
    using Load = std::decay_t<decltype(parse(std::string{}, name))>;
    if (std::optional<std::string> text = ReadTextFile(file)) return Load(parse(*text, name));
    Load load;
    load.errors.push_back(name + ": cannot be read");
    return load;
}
template <class Parse>
auto LoadContentFile(const std::filesystem::path& file, Parse&& parse) {
    return LoadContentFile(file, file.string(), std::forward<Parse>(parse));
}
}  // namespace eng
