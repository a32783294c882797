#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene.h"
#include "ui/dialog.h"

class ListDialog;

// The screen on which a career is saved under a typed name or a saved one is picked to load. In
// load mode the list holds the running game's own saves and, in the first game, the Amiga game's
// save files lying in the game data folder and the sample saves of the second Amiga disk; in save
// mode the own saves and, last, the name being typed. Callers run Configure, then switch to the
// scene.
class SaveLoadScene : public Scene {
 public:
  enum Mode { Load = 0, Save = 1 };
  enum EntryKind { Toml = 0, Sav = 1, DiskSample = 2, NewSave = 3 };

  // One row of the list.
  struct Entry {
    int kind = Toml;
    std::string label;
    // The file to read or overwrite (Toml, Sav).
    std::filesystem::path file;
    // The file's name on the second disk (DiskSample) and its bytes, read once when the disk is
    // listed; empty when they could not be read.
    std::string diskName;
    std::vector<uint8_t> bytes;
  };

  static constexpr size_t kMaxNameLength = 20;

  SaveLoadScene();
  ~SaveLoadScene() override;

  // Scene::Init, then the sample saves of the second disk.
  void Init(bool debug) override;
  // Runs the list's rebuild that a failed save or load asked for; a save's typed name stays.
  void Update(uint64_t dtMs) override;
  void Render() override;
  int HandleEvent(SDL_Event& e) override;

  // mode Save (1) or Load (0); returnScene is where cancelling and saving go back to. Rebuilds the
  // list from the disk and shows it; in save mode the name starts as the career's save name.
  void Configure(int newMode, int newReturnScene);

  int GetMode() const { return mode; }
  int GetReturnScene() const { return returnScene; }
  const std::vector<Entry>& GetEntries() const { return entries; }
  const std::vector<Entry>& GetSamples() const { return samples; }
  const std::string& GetName() const { return name; }
  ListDialog* GetListDialog() const;
  Dialog* GetConfirmDialog() const { return confirmDialog.get(); }
  // True while a failed save or load waits for the next frame to rebuild the list.
  bool IsRebuildPending() const { return rebuildPending; }

  // The selected row: saved over (save mode) or loaded (load mode).
  void ChooseSelected();
  // Saves under the trimmed text: over a listed save of that name after the question, else as a new
  // file in the running game's folder of saves.
  void SaveAs(const std::string& text);
  // The first own save whose label names the same save as name; -1 when none does.
  int FindEntryByName(const std::string& text) const;
  // Replaces the career with the entry's save; false (the career unchanged) when it cannot.
  bool LoadEntry(const Entry& entry);

 private:
  void ListSampleSaves();
  void RebuildList();
  void BuildDialog();
  void SelectNameRow();
  void RefreshNameRow();
  void SetHudMessage(const std::string& text);
  void ConfirmOverwrite(const std::filesystem::path& file, const std::string& saveName);
  void WriteSave(const std::filesystem::path& file, const std::string& saveName);
  // Rebuilds the list on the next frame, never from inside the callback of the dialog being
  // replaced; the message is shown in the status bar once it is rebuilt.
  void RebuildLater(const std::string& message);
  void BackToList();
  void LeaveTo(int sceneId);
  void Cancel();
  void DrawCaret();

  int mode = Load;
  int returnScene = 0;
  std::vector<Entry> entries;
  std::vector<Entry> samples;
  std::unique_ptr<Dialog, DialogDeleter> listDialog;
  std::unique_ptr<Dialog, DialogDeleter> confirmDialog;
  std::string name;
  bool rebuildPending = false;
  std::string pendingMessage;
};

// The sample saves of a second Amiga disk image: a DiskSample row for each ".sav" file of its root,
// labelled "[adf] " and the name stored in the save (the file name when none can be read).
std::vector<SaveLoadScene::Entry> ListDiskSampleSaves(const std::vector<uint8_t>& disk2);

// The rows of the list: the game's own saves in savesDir/<tag> then in savesDir itself (a save of
// the other game left out, an unreadable one labelled "  (unreadable)"); in save mode a last row
// with the typed name; in load mode of the first game the ".sav" files of dataDir and then the
// samples.
std::vector<SaveLoadScene::Entry> ListSaveEntries(int mode, int game, const std::filesystem::path& savesDir,
                                                  const std::filesystem::path& dataDir,
                                                  const std::vector<SaveLoadScene::Entry>& samples,
                                                  const std::string& typedName);
