#pragma once

#include <filesystem>
#include <string>

// The entry of `folder` that stands for the game file `name`: folder / name when that exists, else
// the entry whose name differs from it only in ASCII letter case (copies of the game are found named
// "hm1amiga_disk1.adf" or "HM1AMIGA.ZIP"); among several such entries the first in byte order.
// Empty when there is none or the folder cannot be listed. Any kind of entry counts.
std::filesystem::path FindGameFile(const std::filesystem::path& folder, const std::string& name);
