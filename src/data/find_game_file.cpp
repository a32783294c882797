/*
 * Finds a game file in a folder by exact path first, then by a case-insensitive scan of the
 * folder's entries.
 */
#include "data/find_game_file.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A-Z are folded, so any other byte, including UTF-8 sequences, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

fs::path FindGameFile(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::path exact = folder / name;
  // An entry that cannot be examined (permission denied and the like) counts as absent.
  if (fs::exists(exact, ec) && !ec) return exact;
  std::string best;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  // An error partway through the listing ends the scan but keeps any match already found.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // Keeping the byte-wise smallest match makes the result independent of listing order:
    // "Hm1.zip" wins over "hm1.zip".
    if (SameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  return best.empty() ? fs::path() : folder / best;
}
