#pragma once

// The reference files made by other tools (disk images, zips, packed executables, the 6502 test).
// They are not part of the project: a test that needs them skips with a message where they are absent,
// and fails instead where QW_REQUIRE_REFDATA=1 says they must be there (CI).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace refdata {

// $QW_REFDATA_DIR when set, else the folder the build was configured with.
inline std::filesystem::path Dir() {
  const char* env = std::getenv("QW_REFDATA_DIR");
  return std::filesystem::path(env && *env ? env : QW_REFDATA_DIR);
}

inline bool Required() {
  const char* r = std::getenv("QW_REQUIRE_REFDATA");
  return r && std::string(r) == "1";
}

}  // namespace refdata

// Declares `var` as the reference folder `sub`; without it the test skips (or fails when required).
#define QW_REFDATA_OR_SKIP(var, sub)                                                                     \
  const std::filesystem::path var = ::refdata::Dir() / (sub);                                            \
  if (!std::filesystem::is_directory(var)) {                                                             \
    if (::refdata::Required()) FAIL() << "reference files missing: " << var;                             \
    GTEST_SKIP() << "reference files not found at " << var << "; set QW_REFDATA_DIR to the folder that " \
                 << "holds them";                                                                        \
  }
