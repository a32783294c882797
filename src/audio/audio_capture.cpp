#include "audio/audio_capture.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "audio/chips/capture_padding.h"

namespace {

// Each source may run this far ahead of the writer before its data is dropped.
constexpr int kBufferedSeconds = 2;
constexpr size_t kMaxChunks = 256;
constexpr size_t kZeroPiece = 4096;
constexpr auto kWriterPeriod = std::chrono::milliseconds(20);

}  // namespace

// One source's file. The audio threads append to `pending` and `chunks` under the tap's mutex; the
// writer swaps them with the spare pair under the mutex and writes outside it, so neither side
// allocates after the first call.
// How far a source may run ahead of the wall clock before its sound is left out.
constexpr int64_t kAheadSeconds = 30;

struct AudioCaptureTap::Stream {
  // A stretch of `pending` that belongs at byte `offset` of the file.
  struct Chunk {
    int64_t offset;
    size_t length;
  };

  std::string path;
  int rate = 0;
  int channels = 0;
  size_t capacity = 0;
  int64_t logical = 0;  // length of the file once everything handed over is written
  std::vector<uint8_t> pending;
  std::vector<Chunk> chunks;
  int64_t dropped = 0;
  // The writer's side.
  std::vector<uint8_t> spare;
  std::vector<Chunk> spareChunks;
  FILE* file = nullptr;
  int64_t fileBytes = 0;
  std::string error;
};

uint64_t AudioCaptureNowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

AudioCaptureTap::AudioCaptureTap(Clock clock) : clock_(std::move(clock)) {}

AudioCaptureTap::~AudioCaptureTap() {
  if (IsActive() || writer_.joinable()) Stop();
}

bool AudioCaptureTap::IsActive() const {
  return active_.load(std::memory_order_relaxed);
}

void AudioCaptureTap::Start(const std::string& base) {
  if (IsActive() || writer_.joinable()) Stop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    base_ = base;
    startMs_ = clock_();
    streams_.clear();
    stopWriter_ = false;
    active_.store(true);
  }
  writer_ = std::thread(&AudioCaptureTap::WriterLoop, this);
}

void AudioCaptureTap::Write(const char* name, int rate, int channels, const void* data, int bytes) {
  if (!active_.load(std::memory_order_relaxed) || bytes <= 0 || !name || !data) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!active_.load()) return;
  std::unique_ptr<Stream>& slot = streams_[name];
  if (!slot) {
    slot = std::make_unique<Stream>();
    slot->path = base_ + "." + name + ".pcm";
    slot->rate = rate;
    slot->channels = channels;
    const size_t second =
        static_cast<size_t>(std::max(rate, 1)) * static_cast<size_t>(std::max(channels, 1)) * 2;
    slot->capacity = std::clamp<size_t>(second * kBufferedSeconds, 64 * 1024, 1024 * 1024);
    slot->pending.reserve(slot->capacity);
    slot->spare.reserve(slot->capacity);
    slot->chunks.reserve(kMaxChunks);
    slot->spareChunks.reserve(kMaxChunks);
  }
  Stream& s = *slot;
  const uint64_t elapsedMs = clock_() - startMs_;
  // A real device plays in step with the clock. One that runs faster (a null output that takes
  // every buffer at once) would fill the disk: what runs more than kAheadSeconds ahead is left out.
  const int64_t secondBytes = static_cast<int64_t>(std::max(s.rate, 1)) * std::max(s.channels, 1) * 2;
  if (s.logical > static_cast<int64_t>(elapsedMs) * secondBytes / 1000 + kAheadSeconds * secondBytes) return;
  s.logical = CapturePaddedLength(s.logical, elapsedMs, s.rate, s.channels);
  const auto length = static_cast<size_t>(bytes);
  const bool joins =
      !s.chunks.empty() && s.chunks.back().offset + static_cast<int64_t>(s.chunks.back().length) == s.logical;
  if (s.pending.size() + length > s.capacity || (!joins && s.chunks.size() >= kMaxChunks)) {
    s.dropped += bytes;
  } else {
    const auto* p = static_cast<const uint8_t*>(data);
    s.pending.insert(s.pending.end(), p, p + length);
    if (joins) {
      s.chunks.back().length += length;
    } else {
      s.chunks.push_back({s.logical, length});
    }
  }
  s.logical += bytes;
}

void AudioCaptureTap::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopWriter_) {
    wake_.wait_for(lock, kWriterPeriod);
    lock.unlock();
    Drain();
    lock.lock();
  }
}

namespace {

// Writes `bytes` zero bytes in pieces; false on a write error.
bool WriteZeros(FILE* file, int64_t bytes) {
  static const uint8_t zeros[kZeroPiece] = {};
  while (bytes > 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(bytes, kZeroPiece));
    if (std::fwrite(zeros, 1, n, file) != n) return false;
    bytes -= static_cast<int64_t>(n);
  }
  return true;
}

}  // namespace

void AudioCaptureTap::Drain() {
  std::vector<Stream*> work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : streams_) {
      Stream& s = *entry.second;
      if (s.chunks.empty()) continue;
      s.pending.swap(s.spare);
      s.chunks.swap(s.spareChunks);
      work.push_back(&s);
    }
  }
  for (Stream* s : work) {
    if (!s->file && s->error.empty()) {
      s->file = std::fopen(s->path.c_str(), "wb");
      // Tried again with the next data; what came before is silence in the file.
      if (!s->file)
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "AudioCapture: cannot open %s", s->path.c_str());
    }
    size_t at = 0;
    for (const Stream::Chunk& c : s->spareChunks) {
      if (s->file && s->error.empty()) {
        const bool ok = WriteZeros(s->file, c.offset - s->fileBytes) &&
                        std::fwrite(s->spare.data() + at, 1, c.length, s->file) == c.length;
        if (ok) {
          s->fileBytes = c.offset + static_cast<int64_t>(c.length);
        } else {
          s->error = std::string("write failed: ") + std::strerror(errno);
        }
      }
      at += c.length;
    }
    s->spare.clear();
    s->spareChunks.clear();
  }
}

std::vector<AudioCaptureFile> AudioCaptureTap::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    active_.store(false);
    stopWriter_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  Drain();
  std::vector<AudioCaptureFile> files;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : streams_) {
    Stream& s = *entry.second;
    if (!s.file) continue;
    // The end of the file may be padding or dropped data not followed by more sound.
    if (s.error.empty() && !WriteZeros(s.file, s.logical - s.fileBytes)) {
      s.error = std::string("write failed: ") + std::strerror(errno);
    } else if (s.error.empty()) {
      s.fileBytes = s.logical;
    }
    if (std::fclose(s.file) != 0 && s.error.empty())
      s.error = std::string("close failed: ") + std::strerror(errno);
    s.file = nullptr;
    if (s.error.empty() && s.dropped > 0) {
      s.error = "the writer fell behind; " + std::to_string(s.dropped) + " bytes became silence";
    }
    if (!s.error.empty()) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "AudioCapture: %s: %s", s.path.c_str(), s.error.c_str());
    }
    files.push_back({entry.first, s.path, s.rate, s.channels, s.fileBytes, s.error});
  }
  streams_.clear();
  return files;
}

namespace {

AudioCaptureTap& ProcessTap() {
  static AudioCaptureTap tap;
  return tap;
}

}  // namespace

void StartAudioCapture(const std::string& base) {
  ProcessTap().Start(base);
}

std::vector<AudioCaptureFile> StopAudioCapture() {
  return ProcessTap().Stop();
}

void AudioCaptureWrite(const char* name, int rate, int channels, const void* data, int bytes) {
  ProcessTap().Write(name, rate, channels, data, bytes);
}
