/*
 * Turns each car set's game data file and picture directories into car models keyed by model id.
 * The Add methods read spec, sprite-reference and classified-ad records through GameDataReader.
 * They pair those records by position with the picture sizes of a directory and hand each accepted
 * car to Store, which keeps the model set and the metadata map in step by id. AddSet can also lay
 * a set's DOS records over its Amiga ones. FindModel and GetCarMetadata answer with copies.
 */
#include "career/car_model_registry.h"

#include <algorithm>

#include "career/car_set_def.h"
#include "career/career_log.h"
#include "career/part.h"
#include "data/formats/game_data_reader.h"

namespace {

// Rows of a body picture above the standard height lift the wheels: 31 for the Amiga pictures, 28 for
// the first game's DOS pictures and 26 for the second game's.
constexpr int kAmigaBodyHeight = 31;
constexpr int kDosBodyHeight = 28;
constexpr int kSecondGameDosBodyHeight = 26;

// The rows above standardHeight, clamped into 0..255 so the value fits a byte: a 35-row Amiga body
// gives 35 - 31 = 4, and a body shorter than standard gives 0.
uint8_t WheelTop(int bodyHeight, int standardHeight) {
  return static_cast<uint8_t>(std::clamp(bodyHeight - standardHeight, 0, 255));
}

// The game's records order GM, Ford, Chrysler.
int MakeOfSpec(const std::vector<HmCarSpecEntry>& specs, size_t p) {
  // A position past the spec records, or a make code other than 0, 1 or 2, gives MAKE_ANY.
  if (p >= specs.size()) return MAKE_ANY;
  switch (specs[p].GetMakeCode()) {
    case 0:
      return MAKE_GM;
    case 1:
      return MAKE_FORD;
    case 2:
      return MAKE_CHRYSLER;
    default:
      return MAKE_ANY;
  }
}

bool IsInside(int sprite, const std::vector<std::pair<int, int>>& sizes) {
  return sprite >= 0 && static_cast<size_t>(sprite) < sizes.size();
}

// Width and height of each picture a directory holds (no more than its count).
template <typename Directory>
std::vector<std::pair<int, int>> SizesOf(const Directory& dir) {
  std::vector<std::pair<int, int>> sizes;
  // A negative count counts as 0, and a count beyond the entries read is cut to their number, so
  // the loop never indexes past entries.
  const size_t count = std::min(static_cast<size_t>(std::max(dir.count, 0)), dir.entries.size());
  for (size_t i = 0; i < count; ++i) sizes.emplace_back(dir.entries[i].width, dir.entries[i].height);
  return sizes;
}

void TakeSprites(const CarSpriteRefs& refs, CarModel& model) {
  model.bodySprite = refs.bodySprite;
  model.choppedSprite = refs.choppedSprite;
  model.hoodSprite = refs.hoodSprite;
  model.rearBumperSprite = refs.rearBumperSprite;
  model.frontBumperSprite = refs.frontBumperSprite;
}

// Also writes the wheel-top value into layout slot 12; callers copy model.layout back into the
// record afterwards so the stored metadata carries it too.
void TakeBody(const std::pair<int, int>& size, int standardHeight, CarModel& model) {
  model.bodyWidth = size.first;
  model.bodyHeight = size.second;
  model.layout[12] = WheelTop(size.second, standardHeight);
}

}  // namespace

int CarModelRegistry::AddCarSet(int setIndex, const std::vector<uint8_t>& data, const LibPDirectory& lib,
                                const std::vector<uint8_t>* dosData, const DosLibDirectory* dosLib) {
  if (!dosData || !dosLib) return AddSet(setIndex, data, SizesOf(lib), nullptr);
  const PictureSizes dosSizes = SizesOf(*dosLib);
  const DosSource dos{dosData, &dosSizes};
  return AddSet(setIndex, data, SizesOf(lib), &dos);
}

int CarModelRegistry::AddSpecialEditionCars(int setIndex, const std::vector<uint8_t>& data,
                                            const DosLibDirectory& lib) {
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  const char* key =
      setIndex >= 0 && static_cast<size_t>(setIndex) < defs.size() ? defs[setIndex].key.c_str() : "?";
  const GameDataReader reader;
  const std::vector<HmCarSpecEntry> specs = reader.ReadDosCarSpecs(data);
  const std::vector<CarSpriteRefs> refs = reader.ReadDosCarSpriteRefs(data);
  if (specs.empty() || refs.empty()) {
    CareerLogWarning("Car set '%s': data file too short to parse, no cars added", key);
    return 0;
  }
  const std::vector<CarMetadata_t> meta = reader.ReadDosCarMetadata(data);
  if (meta.empty()) {
    CareerLogWarning("Car set '%s': classifieds unreadable, no cars added", key);
    return 0;
  }
  const PictureSizes sizes = SizesOf(lib);
  int added = 0;
  // Records are paired by position, and the loop stops at the shorter of the metadata and
  // sprite-reference lists; unlike AddSet, records without a price are not skipped.
  for (size_t p = 0; p < meta.size() && p < refs.size(); ++p) {
    const CarSpriteRefs& row = refs[p];
    if (!IsInside(row.bodySprite, sizes)) {
      CareerLogWarning("Car set '%s': car %d names body sprite %d, outside the %d-entry lib - skipping", key,
                       static_cast<int>(p), row.bodySprite, static_cast<int>(sizes.size()));
      continue;
    }
    CarMetadata_t record = meta[p];
    CarModel model;
    model.modelId = setIndex * 1000 + row.bodySprite;
    model.carSet = setIndex;
    TakeSprites(row, model);
    model.name = record.ad.header;
    model.layout = record.layout;
    TakeBody(sizes[row.bodySprite], kDosBodyHeight, model);
    model.make = MakeOfSpec(specs, p);
    record.layout = model.layout;
    Store(model, record);
    ++added;
  }
  CareerLogInfo("Added %d Hollowmere SE cars", added);
  return added;
}

int CarModelRegistry::AddSet(int setIndex, const std::vector<uint8_t>& data, const PictureSizes& lib,
                             const DosSource* dos) {
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  // The set index must name a definition, since the log key, the game and the art kind all come
  // from it.
  if (setIndex < 0 || static_cast<size_t>(setIndex) >= defs.size()) {
    CareerLogWarning("Car set %d is not known, no cars added", setIndex);
    return 0;
  }
  const CarSetDef& def = defs[setIndex];
  const char* key = def.key.c_str();
  const bool second = def.game == 1;
  const GameDataReader reader;

  const std::vector<HmCarSpecEntry> specs =
      second ? reader.ReadHm2CarSpecs(data) : reader.ReadHm1CarSpecs(data);
  const std::vector<CarSpriteRefs> refs = reader.ReadCarSpriteRefs(data, def.game);
  if (specs.empty() || refs.empty()) {
    CareerLogWarning("Car set '%s': data file too short to parse, no cars added", key);
    return 0;
  }
  const std::vector<CarMetadata_t> meta =
      second ? reader.ReadHm2CarMetadata(data) : reader.ReadCarMetadata(data);
  if (meta.empty()) {
    CareerLogWarning("Car set '%s': classifieds unreadable, no cars added", key);
    return 0;
  }
  std::vector<CarSpriteRefs> dosRefs;
  std::vector<CarMetadata_t> dosMeta;
  if (dos) {
    // DOS records are read only with a DOS source; otherwise both lists stay empty, and the
    // per-car check below relies on that before it dereferences dos.
    dosRefs = second ? reader.ReadHm2DosCarSpriteRefs(*dos->data) : reader.ReadDosCarSpriteRefs(*dos->data);
    dosMeta = second ? reader.ReadHm2DosCarMetadata(*dos->data) : reader.ReadDosCarMetadata(*dos->data);
  }
  const int standardHeight = def.dosArt ? kDosBodyHeight : kAmigaBodyHeight;

  int added = 0;
  for (size_t p = 0; p < meta.size() && p < refs.size(); ++p) {
    // A spec record with a zero price drops the car; a record past the end of the spec list is
    // kept.
    if (p < specs.size() && !specs[p].HasPrice()) continue;
    const CarSpriteRefs& row = refs[p];
    if (!IsInside(row.bodySprite, lib)) {
      CareerLogWarning("Car set '%s': car %d names body sprite %d, outside the %d-entry lib.p - skipping",
                       key, static_cast<int>(p), row.bodySprite, static_cast<int>(lib.size()));
      continue;
    }
    CarMetadata_t record = meta[p];
    CarModel model;
    // Set 0 keeps the bare body sprite as id, other sets add setIndex * 1000: set 2 with sprite 14
    // gives 2014, so ids of different sets stay apart while sprites stay below 1000.
    model.modelId = setIndex == 0 ? row.bodySprite : setIndex * 1000 + row.bodySprite;
    model.carSet = setIndex;
    model.dashboard = row.dashboard;
    model.pictureFamily = row.pictureFamily;
    TakeSprites(row, model);
    model.name = record.ad.header;
    model.price = record.ad.price;
    model.layout = record.layout;
    TakeBody(lib[row.bodySprite], standardHeight, model);

    // A car whose DOS sprite reference names a picture in the DOS library takes its sprites,
    // placement, body size and click boxes from the DOS records; its name, price, dashboard and
    // picture family stay Amiga.
    if (p < dosMeta.size() && p < dosRefs.size() && IsInside(dosRefs[p].bodySprite, *dos->sizes)) {
      model.usesSetArt = true;
      TakeSprites(dosRefs[p], model);
      model.layout = dosMeta[p].layout;
      // DOS bodies measure against 26 rows for the second game and 28 for the first.
      TakeBody((*dos->sizes)[dosRefs[p].bodySprite], second ? kSecondGameDosBodyHeight : kDosBodyHeight,
               model);
      record.clickBoxes = dosMeta[p].clickBoxes;
    }
    // Copied back after both TakeBody calls so the stored metadata holds the final layout,
    // including slot 12.
    record.layout = model.layout;
    model.make = MakeOfSpec(specs, p);
    Store(model, record);
    ++added;
  }
  CareerLogInfo("Car set '%s': added %d cars", key, added);
  return added;
}

void CarModelRegistry::Store(const CarModel& model, const CarMetadata_t& metadata) {
  // operator[] replaces any earlier metadata for the id, while std::set::insert leaves an equal
  // model that is already stored in place.
  metadata_[model.modelId] = metadata;
  models_.insert(model);
}

CarModel CarModelRegistry::FindModel(int modelId) const {
  // A probe carrying only the id; find matches the stored model that the set's ordering treats as
  // equal to it.
  CarModel key;
  key.modelId = modelId;
  const auto it = models_.find(key);
  if (it == models_.end()) {
    CareerLogWarning("No model found for id %d", modelId);
    return CarModel();
  }
  CareerLogInfo("Found model %s\n", it->name.c_str());
  return *it;
}

CarMetadata_t CarModelRegistry::GetCarMetadata(int modelId) const {
  const auto it = metadata_.find(modelId);
  if (it == metadata_.end()) {
    CareerLogInfo("Warning: GetCarMetadata carIndex %d not known (%zu entries), returning empty metadata",
                  modelId, metadata_.size());
    CarMetadata_t empty;
    empty.bodySprite = -1;
    return empty;
  }
  return it->second;
}
