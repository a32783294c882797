#pragma once

#include <filesystem>
#include <string>

// True when the archive at zip opens as a zip and holds a member whose full stored path equals member,
// ignoring the case of ASCII letters. An archive that cannot be opened holds nothing; no message.
bool ZipHoldsMember(const std::filesystem::path& zip, const std::string& member);
