#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The capture tap of a video recording: while a recording runs, every sound source hands what it
// has just played to AudioCaptureWrite, and each source's sound goes into a raw PCM file of its own
// (signed 16-bit little-endian, interleaved, no header) named base + "." + source + ".pcm". A file
// that falls more than 200 ms behind the wall clock is padded with silence up to it, so every file
// stays in step with the recording's start.
//
// The audio threads never touch a file: each source's data is copied into a bounded buffer of its
// own, and one writer thread empties the buffers into the files. What does not fit (the writer fell
// two seconds behind) becomes silence in the file and is reported when the capture stops.

// A closed capture file, as the recorder mixes it.
struct AudioCaptureFile {
  std::string name;  // the source's name
  std::string path;
  int rate = 0;
  int channels = 0;
  int64_t bytesWritten = 0;  // padding included
  // Empty when every byte reached the file; else what went wrong (the file is incomplete).
  std::string error;
};

// Milliseconds of a steady clock.
uint64_t AudioCaptureNowMs();

class AudioCaptureTap {
 public:
  using Clock = std::function<uint64_t()>;
  explicit AudioCaptureTap(Clock clock = AudioCaptureNowMs);
  ~AudioCaptureTap();
  AudioCaptureTap(const AudioCaptureTap&) = delete;
  AudioCaptureTap& operator=(const AudioCaptureTap&) = delete;

  // Starts a capture (stopping one that runs): files are named after `base`.
  void Start(const std::string& base);
  // Ends the capture: waits until every buffered byte is written, closes the files and returns them
  // in the order of their source names. Failures are logged and named in each file's `error`.
  std::vector<AudioCaptureFile> Stop();
  bool IsActive() const;
  // From any thread; returns at once outside a capture or for bytes <= 0. Each call of one source
  // gives the same rate and channel count.
  void Write(const char* name, int rate, int channels, const void* data, int bytes);

 private:
  struct Stream;
  void WriterLoop();
  // Takes what the sources buffered and writes it to their files.
  void Drain();

  Clock clock_;
  std::atomic<bool> active_{false};
  mutable std::mutex mutex_;  // guards the fields below and every stream's buffers
  std::condition_variable wake_;
  bool stopWriter_ = false;
  std::string base_;
  uint64_t startMs_ = 0;
  std::map<std::string, std::unique_ptr<Stream>> streams_;
  std::thread writer_;
};

// The process's tap, as the recorder and the sound sources use it.
void StartAudioCapture(const std::string& base);
std::vector<AudioCaptureFile> StopAudioCapture();
void AudioCaptureWrite(const char* name, int rate, int channels, const void* data, int bytes);
