#pragma once

// The real program in a window of a private X server (Xvfb), for the tests that look at its window
// or press its keys.
#include <errno.h>
#include <fcntl.h>
#include <lodepng.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"

namespace xtest {

inline bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Xvfb on a display of its own choosing, for the life of the object.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      // Left to itself the server resets each time its last client leaves, and a client that
      // connects during the reset is turned away: a program starting while a test's tool had just
      // looked at the display would find no X server.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "640x480x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes clients.
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    if (!Serves()) display_.clear();
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when the server did not start or served no client.
  const std::string& Display() const { return display_; }

  // Runs a command against this display; its standard output. A tool that waits on a window that
  // has gone (import can) is ended after 30 s, so a test fails instead of hanging.
  std::string Run(const std::string& command) const {
    return progrun::CommandOutput("DISPLAY=" + display_ + " timeout -k 5 30 " + command + " 2>/dev/null");
  }

 private:
  // Whether the server serves a client within 30 s; a server that ended is reaped.
  bool Serves() {
    static const bool canAsk = OnPath("xdpyinfo");
    if (!canAsk) return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      if (!Run("xdpyinfo >/dev/null 2>&1 && echo served").empty()) return true;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      Sleep(100);
    }
    return false;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// What became of each program StartProgram started, kept once it has been seen to end: a child can
// be reaped only once, and the id of a reaped child may go to another process.
struct Child {
  std::filesystem::path err;
  bool ended = false;
  int status = 0;
};

inline std::map<pid_t, Child>& Children() {
  static std::map<pid_t, Child> children;
  return children;
}

// Whether the program has ended (reaping it the first time); with `wait`, once it has.
inline bool Ended(pid_t pid, bool wait = false) {
  Child& c = Children()[pid];
  if (c.ended) return true;
  pid_t got;
  do {
    got = waitpid(pid, &c.status, wait ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  c.ended = got == pid;
  return c.ended;
}

// "the program runs", or how it ended.
inline std::string HowItRuns(pid_t pid) {
  if (!Ended(pid)) return "the program runs";
  const int status = Children()[pid].status;
  if (WIFSIGNALED(status)) return "the program was ended by signal " + std::to_string(WTERMSIG(status));
  return "the program ended with code " + std::to_string(WEXITSTATUS(status));
}

// For a failing test: how the program runs or ended, and what it wrote to standard error.
inline std::string Report(pid_t pid) {
  std::ifstream in(Children()[pid].err);
  return HowItRuns(pid) + "; its standard error:\n" +
         std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program at scale 1 with the arguments on the server's display, the game data in `data`, a
// fresh preference folder below it, `cwd` as its working directory and its standard error in `err`.
// With `terminated`, a termination signal already waits when the program begins (as one sent
// before it could catch it).
inline pid_t StartProgram(const XServer& x, const std::string& bin, const std::filesystem::path& data,
                          const std::filesystem::path& cwd, const std::vector<std::string>& args,
                          const std::filesystem::path& err, bool terminated = false) {
  const pid_t pid = fork();
  if (pid != 0) {
    if (pid > 0) Children()[pid] = Child{err};
    return pid;
  }
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // The software renderer's frame goes to the window as it is, not through an OpenGL texture: the
  // X server renders OpenGL on the processor, which on a busy machine can stall a start for a
  // minute.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  progrun::UseGameData(data);
  // The X and D-Bus client libraries keep memory to the end that leak checking cannot tell from
  // the program's; the headless runs check the program's own.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  alarm(180);
  if (chdir(cwd.c_str()) != 0) _exit(126);
  dup2(open("/dev/null", O_WRONLY), 1);
  dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
  if (terminated) {
    // Blocked, the signal stays pending through exec.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    kill(getpid(), SIGTERM);
  }
  std::vector<std::string> all = {"quernwick", "--scale", "1"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(bin.c_str(), argv.data());
  _exit(127);
}

// Writes the window's picture to png; false when there is none. import does not fail on a window
// that has gone (the program ended) or is not shown yet, but waits for a click on another one, so
// the window is looked up first.
inline bool Grab(const XServer& x, const std::string& window, const std::filesystem::path& png) {
  std::error_code ignored;
  std::filesystem::remove(png, ignored);
  static const bool canLookUp = OnPath("xwininfo");
  if (canLookUp && x.Run("xwininfo -id " + window + " | grep -q IsViewable && echo found").empty())
    return false;
  x.Run("import -window " + window + " png:" + png.string());
  return std::filesystem::exists(png, ignored);
}

// Whether decoded RGBA pixels are all of one colour.
inline bool OneColour(const std::vector<unsigned char>& rgba) {
  for (size_t p = 4; p + 3 < rgba.size(); p += 4) {
    if (rgba[p] != rgba[0] || rgba[p + 1] != rgba[1] || rgba[p + 2] != rgba[2]) return false;
  }
  return true;
}

// The program's window id once it shows a picture, empty when it does not (or the program ended
// first). While it sets up its renderer SDL may replace the window it opened first by one with a
// new id; the first is never drawn on, so a window is taken once it shows more than one colour.
inline std::string WaitForWindow(const XServer& x, pid_t pid) {
  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / ("xtest-window-" + std::to_string(getpid()) + ".png");
  std::string window;
  for (int i = 0; i < 600 && window.empty(); ++i) {
    Sleep(200);
    if (Ended(pid)) break;
    const std::string found = x.Run("xdotool search --onlyvisible --name Quernwick");
    for (size_t at = 0; at < found.size() && window.empty();) {
      const size_t end = std::min(found.find('\n', at), found.size());
      const std::string id = found.substr(at, end - at);
      std::vector<unsigned char> rgba;
      unsigned w = 0;
      unsigned h = 0;
      if (!id.empty() && Grab(x, id, png) && lodepng::decode(rgba, w, h, png.string()) == 0 &&
          !OneColour(rgba))
        window = id;
      at = end + 1;
    }
  }
  std::error_code ignored;
  std::filesystem::remove(png, ignored);
  return window;
}

// A picture of the window in RGBA.
struct Shot {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgba;

  std::array<int, 3> At(unsigned x, unsigned y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// The window's picture once two taken half a second apart agree (a scene fades in over half a
// second) and it shows more than one colour (a slow start shows a blank window for a while); empty
// when it never holds still. png is a scratch file.
inline Shot StillPicture(const XServer& x, const std::string& window, const std::filesystem::path& png) {
  Shot shot;
  std::vector<unsigned char> last;
  for (int i = 0; i < 60; ++i) {
    Sleep(500);
    if (!Grab(x, window, png)) continue;
    std::vector<unsigned char> now;
    unsigned w = 0;
    unsigned h = 0;
    if (lodepng::decode(now, w, h, png.string()) != 0) continue;
    if (i >= 2 && now == last && !OneColour(now)) {
      shot.rgba = std::move(now);
      shot.width = w;
      shot.height = h;
      break;
    }
    last = std::move(now);
  }
  return shot;
}

// For a failing test: whether the program still runs (or how it ended) and whether its window is
// shown.
inline std::string Describe(const XServer& x, pid_t pid, const std::string& window) {
  const std::string state = x.Run("xwininfo -id " + window + " | grep 'Map State'");
  return HowItRuns(pid) + "; window " + window + ": " + (state.empty() ? "gone\n" : state);
}

// Ends the program as a desktop would, unless it has ended already; its exit status, -1 when it did
// not exit by itself.
inline int Close(pid_t pid) {
  if (!Ended(pid)) {
    kill(pid, SIGTERM);
    Ended(pid, true);
  }
  const Child& c = Children()[pid];
  return c.ended && WIFEXITED(c.status) ? WEXITSTATUS(c.status) : -1;
}

}  // namespace xtest
