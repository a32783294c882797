/*
 * Redirects SDL's log output into this object from construction to destruction, keeping each
 * message and its priority in two parallel vectors, then puts back the output function and data
 * that were set before. Copying is deleted because SDL holds the address of this object as its
 * callback data.
 */
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// Collects the application's log lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    SDL_LogGetOutputFunction(&oldFn_, &oldData_);
    SDL_LogSetOutputFunction(&LogCapture::Collect, this);
  }
  ~LogCapture() { SDL_LogSetOutputFunction(oldFn_, oldData_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  // Counts lines that contain part at least once, so a line holding it twice counts once, and an
  // empty part matches every line.
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines_) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  // The lines logged with a warning or error priority.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> found;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (priorities_[i] >= SDL_LOG_PRIORITY_WARN) found.push_back(lines_[i]);
    }
    return found;
  }

 private:
  static void Collect(void* self, int, SDL_LogPriority priority, const char* message) {
    auto* capture = static_cast<LogCapture*>(self);
    capture->lines_.emplace_back(message);
    capture->priorities_.push_back(priority);
  }
  SDL_LogOutputFunction oldFn_ = nullptr;
  void* oldData_ = nullptr;
  std::vector<std::string> lines_;
  std::vector<SDL_LogPriority> priorities_;
};
