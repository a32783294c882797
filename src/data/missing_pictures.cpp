/*
 * Keeps one process-wide list of missing picture names, guarded by a mutex, with each name held
 * once in the order it was first noted.
 */
#include "data/missing_pictures.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace {

std::mutex gMutex;
std::vector<std::string> gMissing;

}  // namespace

void NoteMissingPicture(const std::string& name) {
  {
    const std::lock_guard<std::mutex> lock(gMutex);
    if (std::find(gMissing.begin(), gMissing.end(), name) != gMissing.end()) return;
    gMissing.push_back(name);
  }
  // Reached only by the call that added the name, so each name is logged once. Logging happens
  // after the lock is released.
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Missing picture: %s", name.c_str());
}

std::vector<std::string> MissingPictures() {
  const std::lock_guard<std::mutex> lock(gMutex);
  // Returns a copy made under the lock, so the caller can read it while other threads keep noting
  // names.
  return gMissing;
}

void ClearMissingPictures() {
  const std::lock_guard<std::mutex> lock(gMutex);
  gMissing.clear();
}
