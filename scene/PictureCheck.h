#pragma once
// Checks that every picture the content names exists: each product's render (named by its id),
// each furniture and decor `render`, each layout material's `texture`, and each sprite a canvas
// file names. A name no file provides is listed with the file and JSON path that name it.
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

std::vector<std::string> PictureErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
