/*
 * The toast, the screenshot pacing and counter, the one ffmpeg pipe and the one recording live in
 * file-level state. ToggleRecording only marks a start as pending; CaptureFrame starts the
 * recording on its next call, then each frame reads the pixels, keeps one pixel per whole step and
 * writes them into ffmpeg's standard input, and draws the toast last. StopRecording closes the
 * pipe and waits for ffmpeg, mixes the sound capture's raw files into the video with a second
 * ffmpeg run, and falls back to renaming the silent video when there is no sound or the mix fails.
 */
#include "core/capture.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "audio/audio_capture.h"
#include "core/game_clock.h"
#include "data/asset_manager.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/ui_services.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kToastMs = 2500;
// With the `<=` test below, a second screenshot 499 ms after the last is refused and one 500 ms
// after is taken.
constexpr uint64_t kScreenshotGapMs = 499;
// The surfaces of the screenshots and the toast: 32-bit ARGB.
constexpr Uint32 kRmask = 0xFF0000;
constexpr Uint32 kGmask = 0xFF00;
constexpr Uint32 kBmask = 0xFF;
constexpr Uint32 kAmask = 0xFF000000;

// expiry is in real ticks; bitmap is rebuilt only when bitmapText no longer equals text.
struct Toast {
  std::string text;
  uint64_t expiry = 0;
  std::unique_ptr<Bitmap> bitmap;
  std::string bitmapText;
};

Toast& TheToast() {
  static Toast toast;
  return toast;
}

// Real ticks of the last screenshot accepted; 0 until one is.
uint64_t gLastShotTicks = 0;
// Carries on from the last name used, so the search for a free name starts past it.
int gScreenshotCounter = 1;
std::string gFfmpegProgram = "ffmpeg";

// The write end of ffmpeg's standard input and the child's pid; -1 for both when no pipe is open.
struct VideoPipe {
  int fd = -1;
  pid_t pid = -1;
};
VideoPipe gPipe;

// w and h are the output size when the recording started; step is the whole reduction factor, srcW
// and srcH the frame size after it; frame holds a full read and output the reduced frame.
struct Recording {
  bool active = false;
  bool startPending = false;
  std::string base;
  // A folder of this run's own for the sound files, made with mkdtemp; empty without sound capture.
  std::string soundDir;
  int w = 0;
  int h = 0;
  int step = 1;
  int srcW = 0;
  int srcH = 0;
  std::vector<uint32_t> frame;
  std::vector<uint32_t> output;
};
Recording gRecording;

// A failed check counts as absent instead of throwing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The argument vector of execvp: the program, then the arguments, then a null.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Starts the program with its standard input from stdinFd (-1: /dev/null) and, when quiet, its
// output and errors to /dev/null; -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& args, int stdinFd, bool quiet) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv = Argv(gFfmpegProgram, args);
  pid_t pid = -1;
  // posix_spawnp looks the program up on the search path.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The exit status of the child, or -1 when it did not exit by itself.
int Wait(pid_t pid) {
  int status = 0;
  // A wait cut short by a signal is repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Declared ahead because WriteRecordingFrame stops the recording on failure.
void StopRecording();

void StartRecording(SDL_Renderer* renderer) {
  if (!IsFfmpegAvailable()) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Recording needs ffmpeg installed");
    ShowToast("Recording needs ffmpeg installed");
    return;
  }
  Recording& r = gRecording;
  GetRenderOutputSize(renderer, &r.w, &r.h);
  // A leftover video of an unfinished recording is never written over either.
  int n = 1;
  // Example: with recording_1.mp4 present, n becomes 2.
  while (Exists("recording_" + std::to_string(n) + ".mp4") ||
         Exists("recording_" + std::to_string(n) + ".video.mp4"))
    ++n;
  r.base = "recording_" + std::to_string(n);
  AssetManager* assets = GetUiServices().assets;
  // Without an asset manager the scale is 2.
  const int recordScale = assets ? assets->GetRecordScale() : 2;
  const int outW = 320 * recordScale;
  const int outH = 200 * recordScale;
  // Example: a 1280x800 output at scale 2 gives outW 640, outH 400 and step min(2, 2) = 2, so
  // 640x400 is sent; a 1000x700 output gives step 1 and ffmpeg scales 1000x700 down to 640x400.
  r.step = std::max(1, std::min(r.w / outW, r.h / outH));
  r.srcW = r.w / r.step;
  r.srcH = r.h / r.step;
  const std::string size = std::to_string(r.srcW) + "x" + std::to_string(r.srcH);
  const std::string scale = "scale=" + std::to_string(outW) + ":" + std::to_string(outH) + ":flags=neighbor";
  // Raw frames of srcW x srcH arrive on standard input stamped by wall-clock time and come out at
  // a constant 60 frames a second, scaled by nearest neighbour, as H.264. On little-endian hosts
  // ARGB8888 words lie in memory as B, G, R, A, which is ffmpeg's bgra.
  const std::vector<std::string> args = {
      "-loglevel", "error",   "-y",        "-f",         "rawvideo",
      "-pix_fmt",  "bgra",    "-s",        size,         "-use_wallclock_as_timestamps",
      "1",         "-i",      "-",         "-fps_mode",  "cfr",
      "-r",        "60",      "-vf",       scale,        "-c:v",
      "libx264",   "-preset", "medium",    "-crf",       "18",
      "-pix_fmt",  "yuv420p", "-movflags", "+faststart", r.base + ".video.mp4"};
  // A zero output size makes srcW or srcH 0, and the recording is not started.
  if (r.srcW < 1 || r.srcH < 1 || !OpenVideoPipe(args)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Could not start ffmpeg");
    ShowToast("Could not start ffmpeg");
    return;
  }
  // Both buffers are sized before active is set, because WriteRecordingFrame indexes them by w, h,
  // srcW and srcH.
  r.frame.assign(static_cast<size_t>(r.w) * static_cast<size_t>(r.h), 0);
  r.output.assign(static_cast<size_t>(r.srcW) * static_cast<size_t>(r.srcH), 0);
  r.active = true;
  // The sound files lie in a folder only this run can write to, so no file of another can be
  // written through, and they leave no trace in the working directory.
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "quernwick-sound-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the folder; the folder's path is kept only
  // when that succeeds.
  if (!ec && mkdtemp(pattern.data())) {
    r.soundDir = pattern;
    // The capture's files are named from this prefix inside that folder.
    StartAudioCapture((fs::path(r.soundDir) / r.base).string());
  } else {
    r.soundDir.clear();
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Recording: no folder for the sound, the video stays silent");
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Recording to %s.mp4", r.base.c_str());
  ShowToast("Recording (F6 to stop)");
}

void WriteRecordingFrame(SDL_Renderer* renderer) {
  Recording& r = gRecording;
  int w = 0;
  int h = 0;
  GetRenderOutputSize(renderer, &w, &h);
  // The raw stream's frame size is fixed when ffmpeg starts, so any change in output size ends the
  // recording.
  if (w != r.w || h != r.h) {
    StopRecording();
    return;
  }
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, r.frame.data(), r.w * 4) != 0) {
    StopRecording();
    return;
  }
  // Each output pixel is the top-left one of its step x step block; with step 2, output (i, j)
  // comes from frame row 2i, column 2j.
  for (int i = 0; i < r.srcH; ++i) {
    const uint32_t* from = &r.frame[static_cast<size_t>(i) * r.step * r.w];
    uint32_t* to = &r.output[static_cast<size_t>(i) * r.srcW];
    for (int j = 0; j < r.srcW; ++j) to[j] = from[static_cast<size_t>(j) * r.step];
  }
  // A failed write, such as after ffmpeg has exited, ends the recording.
  if (!WriteVideoPipe(r.output.data(), r.output.size() * sizeof(uint32_t))) StopRecording();
}

void StopRecording() {
  Recording& r = gRecording;
  // A second stop is a no-op.
  if (!r.active) return;
  r.active = false;
  // The pipe is closed and ffmpeg waited for first, so the video file is complete before the mix
  // reads it.
  CloseVideoPipe();
  const std::vector<AudioCaptureFile> files =
      r.soundDir.empty() ? std::vector<AudioCaptureFile>() : StopAudioCapture();
  const std::string video = r.base + ".video.mp4";
  const std::string final = r.base + ".mp4";
  std::vector<std::string> args = {"-nostdin", "-loglevel", "error", "-y", "-i", video};
  // Each sound file becomes one more input of raw signed 16-bit little-endian samples with its own
  // rate and channel count; the video is input 0.
  for (const AudioCaptureFile& f : files) {
    for (const std::string& a :
         {std::string("-f"), std::string("s16le"), std::string("-ar"), std::to_string(f.rate),
          std::string("-ac"), std::to_string(f.channels), std::string("-i"), f.path})
      args.push_back(a);
  }
  // amix joins the sound inputs without normalising their volume and lasts as long as the longest;
  // the video stream is copied unchanged, the sound is encoded as AAC at 192k, and -shortest ends
  // the output with the shorter stream.
  for (const std::string& a :
       {std::string("-filter_complex"),
        "amix=inputs=" + std::to_string(files.size()) + ":normalize=0:duration=longest[a]",
        std::string("-map"), std::string("0:v"), std::string("-map"), std::string("[a]"), std::string("-c:v"),
        std::string("copy"), std::string("-c:a"), std::string("aac"), std::string("-b:a"),
        std::string("192k"), std::string("-shortest"), std::string("-movflags"), std::string("+faststart"),
        final})
    args.push_back(a);
  std::error_code ec;
  // The mix runs only when there is sound; when it succeeds, the silent video is deleted.
  if (!files.empty() && RunFfmpeg(args)) {
    fs::remove(video, ec);
  } else {
    // No sound, or the mix failed: the silent video is the recording.
    fs::rename(video, final, ec);
  }
  // The raw sound files and their folder are deleted whichever way the mix went.
  for (const AudioCaptureFile& f : files) fs::remove(f.path, ec);
  if (!r.soundDir.empty()) fs::remove_all(r.soundDir, ec);
  r.soundDir.clear();
  // Assigning empty vectors releases the buffers' memory.
  r.frame = {};
  r.output = {};
  // ffmpeg may have ended before it wrote anything; that is no recording to report as saved.
  if (!Exists(final)) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Recording failed: %s was not written", final.c_str());
    ShowToast("Could not save " + final);
    return;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Recording saved: %s.mp4", r.base.c_str());
  ShowToast("Saved " + final);
}

}  // namespace

void ShowToast(const std::string& text) {
  Toast& t = TheToast();
  t.text = text;
  // Example: a toast shown at real tick 10000 is drawn until tick 12500.
  t.expiry = GetRealTicks() + kToastMs;
}

std::string GetToastText() {
  const Toast& t = TheToast();
  return GetRealTicks() < t.expiry ? t.text : std::string();
}

void DrawToast() {
  Toast& t = TheToast();
  if (GetRealTicks() >= t.expiry) return;
  // The bitmap is rebuilt only when the text changed, so the same toast is not rendered again each
  // frame.
  if (!t.bitmap || t.bitmapText != t.text) {
    SFont_Font* font = UiMainFont();
    if (!font) return;
    // The text is padded by 3 pixels left and right and 2 pixels above and below.
    SDL_Surface* s = SDL_CreateRGBSurface(0, SFont_TextWidth(font, t.text.c_str()) + 6,
                                          SFont_TextHeight(font) + 4, 32, kRmask, kGmask, kBmask, kAmask);
    if (!s) return;
    // A black backdrop with alpha 180 behind the text.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 180));
    SFont_Write(s, font, 3, 2, t.text.c_str());
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    t.bitmap = std::make_unique<Bitmap>();
    t.bitmap->LoadFromSurface(s);
    t.bitmap->SetPosition(4, 4);
    t.bitmap->SetVisible(true);
    SDL_FreeSurface(s);
    t.bitmapText = t.text;
  }
  t.bitmap->Draw();
}

void GetRenderOutputSize(SDL_Renderer* renderer, int* w, int* h) {
  *w = 0;
  *h = 0;
  if (!renderer) return;
  // A set target texture takes precedence, so a read during off-screen drawing gets the texture's
  // size.
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
    SDL_QueryTexture(target, nullptr, nullptr, w, h);
  } else {
    SDL_GetRendererOutputSize(renderer, w, h);
  }
}

void TakeScreenshot() {
  const uint64_t now = GetRealTicks();
  // A clock reading lower than the last shot is refused, so the unsigned difference cannot wrap
  // around.
  if (now < gLastShotTicks || now - gLastShotTicks <= kScreenshotGapMs) return;
  gLastShotTicks = now;
  int w = 0;
  int h = 0;
  GetRenderOutputSize(gRenderer, &w, &h);
  // The surface's masks match ARGB8888, so the pixel read can write into it directly with its
  // pitch.
  SDL_Surface* shot = SDL_CreateRGBSurface(0, w, h, 32, kRmask, kGmask, kBmask, kAmask);
  if (!shot) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to create surface for screenshot: %s", SDL_GetError());
    return;
  }
  if (SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to read pixels for screenshot: %s", SDL_GetError());
    SDL_FreeSurface(shot);
    return;
  }
  while (Exists("screenshot_" + std::to_string(gScreenshotCounter) + ".png")) ++gScreenshotCounter;
  const std::string name = "screenshot_" + std::to_string(gScreenshotCounter) + ".png";
  ++gScreenshotCounter;
  if (IMG_SavePNG(shot, name.c_str()) != 0) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to save screenshot: %s", SDL_GetError());
  } else {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Screenshot saved: %s", name.c_str());
    ShowToast("Saved " + name);
  }
  SDL_FreeSurface(shot);
}

void ToggleRecording(SDL_Renderer*) {
  if (gRecording.active) {
    StopRecording();
  } else {
    // The start waits for CaptureFrame; the renderer passed here is not used.
    gRecording.startPending = true;
  }
}

void CaptureFrame(SDL_Renderer* renderer) {
  if (gRecording.startPending) {
    // The pending flag is cleared before the attempt, so a start that fails is not retried every
    // frame.
    gRecording.startPending = false;
    StartRecording(renderer);
  }
  if (gRecording.active) WriteRecordingFrame(renderer);
  DrawToast();
}

void ShutdownRecording() {
  // A start asked for during the last frame is dropped.
  gRecording.startPending = false;
  StopRecording();
  // Its texture must go before the renderer does.
  TheToast().bitmap.reset();
}

bool IsRecording() {
  return gRecording.active;
}

bool IsFfmpegAvailable() {
  // Quiet, with standard input from /dev/null, so the check prints nothing.
  const pid_t pid = Spawn({"-version"}, -1, true);
  return pid > 0 && Wait(pid) == 0;
}

bool OpenVideoPipe(const std::vector<std::string>& args) {
  // An open pipe is closed and its ffmpeg waited for, so only one child is ever fed.
  CloseVideoPipe();
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  // Both ends are close-on-exec; the dup2 onto standard input in the child yields a copy without
  // that flag, so ffmpeg keeps only its standard input and sees end of file once the game closes
  // the write end.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = Spawn(args, fds[0], false);
  // Only ffmpeg holds the read end now, so writes fail once it exits.
  close(fds[0]);
  if (pid < 0) {
    close(fds[1]);
    return false;
  }
  gPipe = {fds[1], pid};
  return true;
}

bool WriteVideoPipe(const void* data, size_t size) {
  if (gPipe.fd < 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  // write may take only part of the buffer; the loop goes on until every byte is out.
  while (size > 0) {
    const ssize_t n = write(gPipe.fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void CloseVideoPipe() {
  if (gPipe.fd >= 0) close(gPipe.fd);
  // ffmpeg gets end of file from the close and exits; this waits for it.
  if (gPipe.pid > 0) Wait(gPipe.pid);
  gPipe = {};
}

bool RunFfmpeg(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args, -1, false);
  return pid > 0 && Wait(pid) == 0;
}

void SetFfmpegProgramForTest(const std::string& program) {
  gFfmpegProgram = program.empty() ? "ffmpeg" : program;
}

void ResetCaptureForTest() {
  ShutdownRecording();
  gLastShotTicks = 0;
  gScreenshotCounter = 1;
  // The toast, its bitmap included, is reset to its starting state.
  TheToast() = Toast();
}
