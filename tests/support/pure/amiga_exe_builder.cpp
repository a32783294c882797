/*
 * Assembles a synthetic executable for one of two games by writing big-endian values at file
 * offsets chosen per game, growing image_ with zeros as needed. Every write goes through Place,
 * which records its byte range in claimed_ and throws std::logic_error on overlap, so each stretch
 * can be set only once per builder. Strings and byte runs that tables point to go into a pool from
 * poolStart_ upwards, and the tables store the pool offset minus a per-table base. Build returns a
 * copy padded to the game's minimum size.
 */
#include "support/pure/amiga_exe_builder.h"

#include <algorithm>
#include <stdexcept>

#include "data/formats/amiga_exe_font.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/byte_reader.h"
#include "data/formats/lib_p_writer.h"
#include "data/formats/pointer_image.h"

namespace {

// Per game: the message table's offset, the base subtracted from pool offsets in its pointers, its
// number of rows and the offsets of nine fixed strings.
struct TextPlaces {
  size_t tableOffset;
  size_t pointerBase;
  int rows;
  size_t fixed[9];
};

constexpr TextPlaces kTextPlaces[2] = {
    {168020, 164968, 96, {182998, 183050, 183068, 183104, 183150, 183192, 32700, 171856, 171912}},
    {242938, 238500, 122, {266466, 266518, 266536, 266572, 266708, 266750, 40385, 249320, 249376}},
};

// Past every fixed table of either game.
constexpr size_t kPoolStart[2] = {190000, 270000};
// Build pads smaller images to this size; pool data past it makes the image longer.
constexpr size_t kDefaultSize[2] = {200000, 280000};

// Bases of the race's physics and scoring tables per game: gear spreads (the scoring block at + 82),
// gear counts, tire grip (weight scores at + 6), tire drift.
struct RaceTableBases {
  size_t p0, p1, p2, p3;
};
constexpr RaceTableBases kRaceTables[2] = {{182704, 182836, 182844, 182944},
                                           {265452, 265608, 265616, 266004}};
constexpr size_t kTrackVariantOffset[2] = {181170, 261890};
constexpr size_t kHm2HillOffset = 262150;
constexpr size_t kHm2SineOffset = 261208;
constexpr size_t kHm2AqueductShapeOffset = 92528;
constexpr size_t kHm2SkyOffsets[4] = {261336, 261408, 261432, 261468};
constexpr size_t kNeedleOffset = 0x12430;
constexpr size_t kHm2DialOffset = 259488;
// Dial paths are given relative to the start of the second game's data hunk.
constexpr size_t kHm2DialPathBase = 85796;

// Takes any iterable of integers, such as std::array or std::vector, and writes each as one 16-bit
// word.
template <typename Words>
void AppendWords(std::vector<uint8_t>& out, const Words& words) {
  for (auto w : words) AppendU16BE(out, static_cast<uint32_t>(w));
}

}  // namespace

// Any game other than 1 selects the first game's tables. The pool and size initialisers read
// game_, so game_ must be declared before them.
AmigaExeBuilder::AmigaExeBuilder(int game)
    : game_(game == 1 ? 1 : 0),
      poolStart_(kPoolStart[game_]),
      poolNext_(kPoolStart[game_]),
      minimumSize_(kDefaultSize[game_]) {}

// Ranges are half-open, so claims at [10, 14) and [14, 16) coexist, while [12, 16) throws.
void AmigaExeBuilder::Claim(size_t offset, size_t size) {
  for (const auto& r : claimed_)
    if (offset < r.second && r.first < offset + size)
      throw std::logic_error("synthetic executable: placement at " + std::to_string(offset) + " overlaps " +
                             std::to_string(r.first));
  claimed_.emplace_back(offset, offset + size);
}

void AmigaExeBuilder::Place(size_t offset, const std::vector<uint8_t>& bytes) {
  Claim(offset, bytes.size());
  // Bytes between placements stay zero.
  if (image_.size() < offset + bytes.size()) image_.resize(offset + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), image_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void AmigaExeBuilder::PlaceU16(size_t offset, uint16_t value) {
  std::vector<uint8_t> bytes;
  AppendU16BE(bytes, value);
  Place(offset, bytes);
}

void AmigaExeBuilder::PlaceU32(size_t offset, uint32_t value) {
  std::vector<uint8_t> bytes;
  AppendU32BE(bytes, value);
  Place(offset, bytes);
}

void AmigaExeBuilder::PlaceText(size_t offset, const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  Place(offset, bytes);
}

// Strings pack end to end, terminator included: "AB" at 190000 moves poolNext_ to 190003. Pool
// writes are claimed too, so a pool that grows into a fixed table throws.
size_t AmigaExeBuilder::AddPoolText(const std::string& text) {
  const size_t at = poolNext_;
  PlaceText(at, text);
  poolNext_ += text.size() + 1;
  return at;
}

size_t AmigaExeBuilder::AddPoolBytes(const std::vector<uint8_t>& bytes) {
  const size_t at = poolNext_;
  Place(at, bytes);
  poolNext_ += bytes.size();
  return at;
}

void AmigaExeBuilder::SetMessage(int row, const std::vector<std::string>& lines) {
  const TextPlaces& t = kTextPlaces[game_];
  if (row < 0 || row >= t.rows || lines.empty() || lines.size() > 2)
    throw std::logic_error("synthetic executable: bad message row");
  // Each 10-byte record holds a zero byte, a flag of 2 for two lines or 0 for one, a 32-bit
  // pointer per line, then zero padding. For the first game, a line pooled at 190000 is stored as
  // 190000 - 164968 = 25032.
  std::vector<uint8_t> rec = {0, static_cast<uint8_t>(lines.size() == 2 ? 2 : 0)};
  for (const std::string& line : lines)
    AppendU32BE(rec, static_cast<uint32_t>(AddPoolText(line) - t.pointerBase));
  rec.resize(10, 0);
  Place(t.tableOffset + 10 * static_cast<size_t>(row), rec);
}

int AmigaExeBuilder::messageRows() const {
  return kTextPlaces[game_].rows;
}

void AmigaExeBuilder::SetFixedString(int index, const std::string& text) {
  if (index < 0 || index >= 9) throw std::logic_error("synthetic executable: bad fixed string");
  PlaceText(kTextPlaces[game_].fixed[index], text);
}

void AmigaExeBuilder::SetPointerImage(int entry, const std::vector<std::pair<uint16_t, uint16_t>>& rows) {
  if (entry < 0 || entry >= kPointerImageCount) throw std::logic_error("synthetic executable: bad pointer");
  // The second game's pointer images lie kHm2PointerImageShift further on; each row is two 16-bit
  // words.
  const size_t shift = game_ == 1 ? kHm2PointerImageShift : 0;
  std::vector<uint8_t> bytes;
  for (const auto& r : rows) AppendWords(bytes, std::array<uint16_t, 2>{r.first, r.second});
  Place(shift + static_cast<size_t>(PointerImageTable[entry].offset), bytes);
}

void AmigaExeBuilder::SetFont(const std::vector<uint8_t>& glyphRows,
                              const std::vector<std::pair<uint16_t, uint16_t>>& locations,
                              const std::vector<int16_t>& advances) {
  // Glyph rows must exactly fill the font bitmap. The 92 location pairs and 91 advances are
  // zero-filled when fewer are given, so the block always has the same size.
  if (glyphRows.size() != size_t{kAmigaFontRows} * (kAmigaFontStride / 8) || locations.size() > 92 ||
      advances.size() > 91)
    throw std::logic_error("synthetic executable: bad font");
  std::vector<uint8_t> bytes = glyphRows;
  for (size_t i = 0; i < 92; ++i) {
    const auto loc = i < locations.size() ? locations[i] : std::pair<uint16_t, uint16_t>{0, 0};
    AppendU16BE(bytes, loc.first);
    AppendU16BE(bytes, loc.second);
  }
  for (size_t i = 0; i < 91; ++i)
    AppendU16BE(bytes, static_cast<uint16_t>(i < advances.size() ? advances[i] : 0));
  Place(kAmigaFontDataOffset + (game_ == 1 ? kHm2AmigaFontShift : 0), bytes);
}

// The tables are written back to back at one offset, the same for both games.
void AmigaExeBuilder::SetExePalettes(const std::vector<std::vector<uint16_t>>& tables) {
  std::vector<uint8_t> bytes;
  for (const auto& t : tables) AppendWords(bytes, t);
  Place(kHm2ExePaletteOffset, bytes);
}

// Records lie 16 bytes apart: the value words, a category word, a name pointer relative to
// kHm2PartNameBase, the extra byte and a zero byte. So more than four value words would run into
// the next record and make Place throw.
void AmigaExeBuilder::SetPartTable(const std::vector<Hm2PartEntry>& parts) {
  const size_t table = AmigaAddressToFileOffset(kHm2PartTableAddress);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Hm2PartEntry& p = parts[i];
    std::vector<uint8_t> rec;
    AppendWords(rec, p.values);
    AppendU16BE(rec, static_cast<uint32_t>(p.category));
    AppendU32BE(rec, static_cast<uint32_t>(AddPoolText(p.name) - kHm2PartNameBase));
    rec.push_back(p.extra);
    rec.push_back(0);
    Place(table + 16 * i, rec);
  }
}

void AmigaExeBuilder::SetValueBlock(const Hm2ExeValueBlock& v) {
  std::vector<uint8_t> bytes;
  // File order A B C D E F G H I J, one stretch.
  for (const auto& row : v.a) AppendWords(bytes, row);
  for (const auto& row : v.b) AppendWords(bytes, row);
  for (const auto& row : v.c) AppendWords(bytes, row);
  for (const auto& row : v.d) AppendWords(bytes, row);
  AppendWords(bytes, v.e);
  AppendWords(bytes, v.f);
  AppendWords(bytes, v.g);
  AppendWords(bytes, v.h);
  AppendWords(bytes, v.i);
  AppendWords(bytes, v.j);
  Place(AmigaAddressToFileOffset(kHm2ValueBlockAddress), bytes);
}

void AmigaExeBuilder::SetTrackSegments(bool drag, const std::vector<std::array<uint16_t, 6>>& records) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records) AppendWords(bytes, r);
  Place(drag ? TrackReader::kDragTableOffset : TrackReader::kRoadTableOffset, bytes);
}

void AmigaExeBuilder::SetRoadsideRecords(size_t offset, const std::vector<std::array<uint16_t, 4>>& records) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records) AppendWords(bytes, r);
  Place(offset, bytes);
}

// The spreads, gains and three low/high band pairs form one run at p0; the other three tables are
// placed separately.
void AmigaExeBuilder::SetPhysicsTables(const hmrace::PhysicsTables& t) {
  const RaceTableBases& b = kRaceTables[game_];
  std::vector<uint8_t> spreadsGainsBands;
  for (const auto& row : t.gearTopPercent) AppendWords(spreadsGainsBands, row);
  for (const auto& row : t.gearGain) AppendWords(spreadsGainsBands, row);
  for (int k = 0; k < 3; ++k)
    AppendWords(spreadsGainsBands, std::array<int, 2>{t.lowBandRpm[k], t.highBandRpm[k]});
  Place(b.p0, spreadsGainsBands);
  std::vector<uint8_t> counts, grip, drift;
  AppendWords(counts, t.gearCountByClass);
  AppendWords(grip, t.tireGrip);
  for (const auto& row : t.tireDrift) AppendWords(drift, row);
  Place(b.p1, counts);
  Place(b.p2, grip);
  Place(b.p3, drift);
}

// Three rows of 9 columns for the second game or 5 for the first. These writes fall inside the
// physics stretches at p0 + 82 and p2 + 6, so setting both physics and scoring tables throws if
// the physics data there reaches those offsets.
void AmigaExeBuilder::SetScoringTables(const hmrace::ScoringTables& t) {
  const RaceTableBases& b = kRaceTables[game_];
  const int width = game_ == 1 ? 9 : 5;
  std::vector<uint8_t> block;
  for (int i = 0; i < 3 * width; ++i) AppendU16BE(block, static_cast<uint32_t>(t.scoreMatrix[i]));
  AppendWords(block, t.scoreA);
  AppendWords(block, t.scoreB);
  Place(b.p0 + 82, block);
  std::vector<uint8_t> weights;
  AppendWords(weights, t.weightScore);
  Place(b.p2 + 6, weights);
}

void AmigaExeBuilder::SetTrackVariantTable(const std::vector<std::vector<int>>& rows) {
  std::vector<uint8_t> bytes;
  for (const auto& row : rows) AppendWords(bytes, row);
  Place(kTrackVariantOffset[game_], bytes);
}

void AmigaExeBuilder::SetHillSteps(const std::vector<int>& steps) {
  std::vector<uint8_t> bytes;
  AppendWords(bytes, steps);
  Place(kHm2HillOffset, bytes);
}

void AmigaExeBuilder::SetSineTable(const std::vector<uint8_t>& entries) {
  Place(kHm2SineOffset, entries);
}

// The 54-byte record holds the id word, zeros up to byte 10, then 4 bytes per rectangle. At most
// 11 rectangles fit; any more are dropped by the final resize.
void AmigaExeBuilder::SetRoadsideShapeRecord(int record, uint16_t storedId,
                                             const std::vector<std::array<uint8_t, 4>>& rects) {
  std::vector<uint8_t> bytes;
  AppendU16BE(bytes, storedId);
  bytes.resize(10, 0);
  for (const auto& r : rects) bytes.insert(bytes.end(), r.begin(), r.end());
  bytes.resize(54, 0);
  Place((game_ == 1 ? kHm2RoadsideOffset : kHm1RoadsideOffset) + 54 * static_cast<size_t>(record), bytes);
}

std::vector<uint8_t> AmigaExeBuilder::Build() const {
  std::vector<uint8_t> out = image_;
  if (out.size() < minimumSize_) out.resize(minimumSize_, 0);
  return out;
}

// Each line takes four signed bytes, stored as their two's-complement values.
void AmigaExeBuilder::SetNeedleTable(const std::vector<NeedleLine>& lines) {
  std::vector<uint8_t> bytes;
  for (const NeedleLine& l : lines) {
    for (int8_t v : {l.x1, l.y1, l.x2, l.y2}) bytes.push_back(static_cast<uint8_t>(v));
  }
  Place(kNeedleOffset, bytes);
}

// Each dial takes 14 bytes: four words, a step count and a 32-bit path pointer. The step count is
// the sum over path bytes of the low five bits plus one, so the path {0x00, 0x21} gives 1 + 2 = 3.
// Paths go into the pool before the table is placed.
void AmigaExeBuilder::SetHm2Dials(const std::vector<Hm2Dial>& dials) {
  std::vector<uint8_t> bytes;
  for (const Hm2Dial& d : dials) {
    int steps = 0;
    for (uint8_t b : d.path) steps += (b & 0x1F) + 1;
    AppendWords(bytes, std::array<int16_t, 4>{d.pivotX, d.pivotY, d.startDX, d.startDY});
    AppendU16BE(bytes, static_cast<uint32_t>(steps));
    AppendU32BE(bytes, static_cast<uint32_t>(AddPoolBytes(d.path) - kHm2DialPathBase));
  }
  Place(kHm2DialOffset, bytes);
}

// Each record is the id word, eight zero bytes and then the rectangles' bytes with no padding, so
// its length depends on its rectangle count.
void AmigaExeBuilder::SetAqueductShapeTable(const hmrace::AqueductShapeTable& table) {
  std::vector<uint8_t> bytes;
  for (const hmrace::AqueductShapeRecord& r : table) {
    AppendU16BE(bytes, r.storedId);
    bytes.resize(bytes.size() + 8, 0);
    for (const auto& rect : r.rects) bytes.insert(bytes.end(), rect.begin(), rect.end());
  }
  Place(kHm2AqueductShapeOffset, bytes);
}

// Four point lists go to four separate offsets, each point as two 16-bit words.
void AmigaExeBuilder::SetAqueductSkyPoints(const hmrace::AqueductSkyPoints& sky) {
  const auto place = [this](size_t offset, const auto& points) {
    std::vector<uint8_t> bytes;
    for (const hmrace::AqueductSkyPoint& p : points) {
      AppendU16BE(bytes, static_cast<uint16_t>(p.x));
      AppendU16BE(bytes, static_cast<uint16_t>(p.y));
    }
    Place(offset, bytes);
  };
  place(kHm2SkyOffsets[0], sky.main18);
  place(kHm2SkyOffsets[1], sky.main6);
  place(kHm2SkyOffsets[2], sky.mirror9);
  place(kHm2SkyOffsets[3], sky.mirror3);
}
