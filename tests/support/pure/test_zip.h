#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes a zip archive at path holding one small member per name (its content is the name itself),
// replacing any file there. Throws std::runtime_error when the archive cannot be written.
void MakeTestZip(const std::filesystem::path& path, const std::vector<std::string>& members);
