#pragma once
// Checks the content tables the gameplay scene reads, before anything starts: a broken table
// refuses the start with every error listed (file and JSON path), instead of a half-built store.
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

std::vector<std::string> ContentErrors(const std::filesystem::path& assetsDir);
std::vector<std::string> ContentErrors();

}  // namespace garmora
