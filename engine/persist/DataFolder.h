#pragma once
// The app's persistent data folder and the text files in it. A write replaces the file
// crash-safely: a temporary file in the same folder is written, flushed and renamed over the
// old one, so a crash or a failed write leaves the old file or the new one, never a torn one.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    // $XDG_DATA_HOME/garmora, else ~/.local/share/garmora.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& root() const { return root_; }
    // The path of a file in the folder. Names are plain file names: a name with a path
    // separator or ".." is refused (PathOf returns an empty path).
    std::filesystem::path PathOf(const std::string& name) const;
    static bool IsPlainName(const std::string& name);

    bool Exists(const std::string& name) const;
    std::optional<std::string> Read(const std::string& name) const;
    // True once the new content is in place; on false the old file (if any) is untouched.
    bool Write(const std::string& name, const std::string& text);
    bool Delete(const std::string& name);
    // File names in the folder, sorted (temporary files of unfinished writes left out).
    std::vector<std::string> List() const;
    const std::string& lastError() const { return lastError_; }

    // Testing aid: the next write fails after this many bytes reach the temporary file.
    void FailNextWriteAfter(std::size_t bytes) { failAfter_ = bytes; }

private:
    bool EnsureRoot();
    std::filesystem::path root_;
    std::optional<std::size_t> failAfter_;
    std::string lastError_;
};

}  // namespace eng
