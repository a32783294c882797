/*
 * Lists the PNG files of one folder using only the non-throwing filesystem calls, so any failure
 * ends in an empty or partial list rather than an exception.
 */
#include "data/picture_folder.h"

#include <algorithm>
#include <system_error>
#include <vector>

PictureFolder ListPictureFolder(const std::filesystem::path& dir) {
  PictureFolder folder;
  folder.path = dir.string();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return folder;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return folder;
  folder.found = true;
  std::vector<std::filesystem::path> paths;
  while (it != std::filesystem::directory_iterator()) {
    const std::string ext = it->path().extension().string();
    std::error_code fileEc;
    // An entry whose type cannot be read leaves fileEc set and is skipped; it does not end the
    // listing.
    if ((ext == ".png" || ext == ".PNG") && it->is_regular_file(fileEc)) paths.push_back(it->path());
    it.increment(ec);
    // An error while advancing ends the listing with the files gathered so far, and found stays
    // true.
    if (ec) break;
  }
  // The directory order is unspecified, so the list is sorted to keep it stable.
  std::sort(paths.begin(), paths.end());
  for (const std::filesystem::path& p : paths) folder.files.push_back(p.string());
  return folder;
}
