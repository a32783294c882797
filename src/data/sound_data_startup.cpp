// The sound part of the asset manager's start-up: the sound facade and every piece of sound data
// found in the game data directory, handed over in a fixed order.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/chips/pcspk_music.h"
#include "data/asset_manager.h"
#include "data/find_game_file.h"
#include "data/formats/exepack.h"
#include "data/formats/zip_member.h"
#include "data/game_files.h"
#include "data/game_files_loader.h"

namespace fs = std::filesystem;

namespace {}  // namespace

void AssetManager::InitAudio(bool mute) {
  if (mute) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Audio system disabled (muted)");
    return;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Initializing audio system");
  audio_ = audioFactory_ ? audioFactory_() : new AudioManager();
  audio_->SetSecondGame(game_ == 1);
  const std::vector<uint8_t>& disk1 = GetGameFiles(game_).disk1;
  const char* adf = reinterpret_cast<const char*>(disk1.data());
  if (!audio_->Initialize(disk1.empty() ? nullptr : adf, disk1.size())) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Warning: Audio initialization failed, continuing without audio");
    delete audio_;
    audio_ = nullptr;
    return;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Audio system initialized successfully");
  if (!disk1.empty()) audio_->LoadAmigaMusic(adf, disk1.size(), game_ == 1);

  const fs::path dir = GetDataPath();
  // Every file below may stand in the folder in another letter case; FindGameFile gives the entry,
  // empty when there is none.
  // The first game's PC-speaker music, from its DOS executable.
  const fs::path looseExe = FindGameFile(dir, kDosExeName);
  const fs::path firstZip = FindGameFile(dir, kFirstDosZipName);
  const bool looseExists = !looseExe.empty();
  std::vector<uint8_t> packedExe;
  if (looseExists) {
    packedExe = ReadWholeFile(looseExe);
  } else if (!firstZip.empty()) {
    const std::string member = std::string(kFirstDosZipFolder) + kDosExeName;
    packedExe = ZipExtractToMemory(firstZip, member);
    if (packedExe.empty()) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                  "hm1pc.zip found but HM1/HM.EXE not inside, no PC speaker music");
    }
  } else {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "No HM.EXE or hm1pc.zip found, no PC speaker music");
  }
  if (!packedExe.empty()) {
    exepack::UnpackResult unpacked = exepack::Unpack(packedExe.data(), packedExe.size());
    if (!unpacked.ok()) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "EXEPACK unpack of HM.EXE failed: %s",
                  unpacked.error.c_str());
    } else {
      dosExe_ = std::move(unpacked.image);
      audio_->LoadPcSpeakerMusic(reinterpret_cast<const char*>(dosExe_.data()), dosExe_.size());
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "PC speaker music loaded from %s",
                  looseExists ? kDosExeName : kFirstDosZipName);
    }
  }

  // The second game's own PC-speaker loops and songs: from its zip's executable, else from the one
  // above.
  const fs::path secondZip = FindGameFile(dir, kSecondDosZipName);
  if (game_ == 1) {
    std::vector<std::vector<uint8_t>> candidates;
    if (!secondZip.empty()) candidates.push_back(ZipExtractToMemory(secondZip, kDosExeName));
    candidates.push_back(packedExe);
    for (const std::vector<uint8_t>& candidate : candidates) {
      if (candidate.empty()) continue;
      exepack::UnpackResult unpacked = exepack::Unpack(candidate.data(), candidate.size());
      const std::vector<uint8_t>& exe = unpacked.ok() ? unpacked.image : candidate;
      std::vector<pcspk::LoopSong> loops = ReadHm2PcSpeakerLoops(exe.data(), exe.size());
      if (loops.size() < 5 || loops[4].notes.empty()) continue;
      audio_->SetPcSpeakerLoops(std::move(loops));
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "PC speaker loops: Hollowmere 2's own");
      std::vector<PcSpeakerSong> songs;
      if (ReadHm2PcSpeakerSongs(exe.data(), exe.size(), songs)) {
        std::vector<std::string> titles;
        for (size_t i = 0; i < songs.size(); ++i) titles.push_back("Song " + std::to_string(i + 1));
        audio_->SetPcSpeakerSongs(std::move(songs), std::move(titles));
      }
      break;
    }
  }

  // AdLib music, in either game when the second game's files are there.
  // ReadFileOrZipMember finds the files in any letter case itself and names them as written here in
  // its messages.
  const fs::path secondZipName = dir / kSecondDosZipName;
  if (!FindGameFile(dir, kAdlibBankName).empty() || !secondZip.empty()) {
    const std::vector<uint8_t> bank =
        ReadFileOrZipMember(dir / kAdlibBankName, secondZipName, kAdlibBankName, "HM2 AdLib instruments");
    if (!bank.empty() && audio_->LoadAdlibMusic(bank.data(), bank.size())) {
      int count = 0;
      for (const AdlibSongFile& song : kAdlibSongs) {
        const std::vector<uint8_t> bytes =
            ReadFileOrZipMember(dir / song.file, secondZipName, song.file, "HM2 AdLib song");
        if (!bytes.empty() && audio_->AddAdlibSong(song.title, bytes.data(), bytes.size())) ++count;
      }
      const std::vector<uint8_t> win = ReadFileOrZipMember(dir / kAdlibWinPiece.file, secondZipName,
                                                           kAdlibWinPiece.file, "HM2 AdLib song");
      if (!win.empty()) audio_->SetAdlibWinPiece(kAdlibWinPiece.title, win.data(), win.size());
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "AdLib music: %d songs loaded", count);
    }
  }

  // C64 music, in either game.
  if (!FindGameFile(dir, kC64DiskName).empty() || !FindGameFile(dir, kC64ZipName).empty()) {
    const std::vector<uint8_t> d64 =
        ReadFileOrZipMember(dir / kC64DiskName, dir / kC64ZipName, kC64DiskName, "C64 music");
    if (!d64.empty()) audio_->LoadC64Music(d64);
  }
}
