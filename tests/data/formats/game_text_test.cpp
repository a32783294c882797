/*
 * Tests the game text tables. A synthetic Amiga executable from AmigaExeBuilder is loaded into
 * GameText, which is then queried by message id, for fixed strings, and through the number and
 * format helpers. Each Load replaces what an earlier one left, as the short-executable test shows,
 * so every test loads its own executable before querying.
 */
#include "data/formats/game_text.h"

#include <gtest/gtest.h>

#include "support/pure/amiga_exe_builder.h"

namespace {

// Message rows start at kFirstTable. Text pointers are stored as offsets from kFirstBase, which is
// why each placed pointer subtracts it.
constexpr size_t kFirstTable = 168020;
constexpr size_t kFirstBase = 164968;

std::vector<uint8_t> FirstGameExe() {
  AmigaExeBuilder b(0);
  b.SetMessage(1, {"One"});
  b.SetMessage(2, {"Two", "lines"});
  b.SetMessage(95, {"Last"});
  // Row 5: two-line type whose second pointer is 0.
  b.PlaceU16(kFirstTable + 50, 0x0002);
  b.PlaceU32(kFirstTable + 52, static_cast<uint32_t>(b.AddPoolText("Alone") - kFirstBase));
  // Row 6: one-line type; its unused second pointer names a text that must not appear.
  b.PlaceU16(kFirstTable + 60, 0x0001);
  b.PlaceU32(kFirstTable + 62, static_cast<uint32_t>(b.AddPoolText("Single") - kFirstBase));
  b.PlaceU32(kFirstTable + 66, static_cast<uint32_t>(b.AddPoolText("Hidden") - kFirstBase));
  // Row 7: a pointer far beyond the file.
  b.PlaceU32(kFirstTable + 72, 0xFFFFFF00u);
  b.SetFixedString(0, "Time %d");
  b.SetFixedString(6, "Fine $500 or 10 days");
  b.SetFixedString(8, "%d:%02d.%d");
  return b.Build();
}

TEST(GameText, FirstGameMessagesAndBounds) {
  GameText::Load(FirstGameExe(), false);
  const struct {
    int id;
    const char* text;
  } cases[] = {{1, "One"}, {2, "Two\nlines"}, {95, "Last"}, {5, "Alone"}, {6, "Single"}, {7, ""},
               {0, ""},    {-1, ""},          {128, ""},    {100, ""},    {3, ""}};
  for (const auto& c : cases) EXPECT_EQ(GameText::Get(c.id), c.text) << c.id;
  EXPECT_EQ(GameText::GetFixedString(0), "Time %d");
  EXPECT_EQ(GameText::GetFixedString(-1), "");
  EXPECT_EQ(GameText::GetFixedString(9), "");
  // Only the first number, 500, is replaced; 10 stays.
  EXPECT_EQ(GameText::GetFixedStringWithNumber(6, 750), "Fine $750 or 10 days");
}

TEST(GameText, ShortExecutableLeavesEverythingEmpty) {
  std::vector<uint8_t> exe = FirstGameExe();
  // The 96 rows of 10 bytes just fit at this length, yet message 1's text lies beyond the cut. One
  // byte less and nothing loads at all, fixed strings included.
  exe.resize(kFirstTable + 96 * 10);
  GameText::Load(exe, false);
  EXPECT_EQ(GameText::GetFixedString(6), "Fine $500 or 10 days");
  EXPECT_EQ(GameText::Get(1), "");  // its text lay beyond the cut
  exe.resize(kFirstTable + 96 * 10 - 1);
  GameText::Load(exe, false);
  EXPECT_EQ(GameText::GetFixedString(6), "");
  // After a failed load, formatting an empty fixed string gives an empty result.
  EXPECT_EQ(FormatGameText(0, 5), "");
}

TEST(GameText, SecondGameIdTranslation) {
  AmigaExeBuilder b(1);
  // Sets rows in the second game's layout. Ids are translated to rows, so id 96 reads row 3 while
  // id 3 reads nothing.
  for (int row : {3, 4, 22, 58, 59, 64, 72, 121}) b.SetMessage(row, {"row " + std::to_string(row)});
  GameText::Load(b.Build(), true);
  const struct {
    int id;
    const char* text;
  } cases[] = {{96, "row 3"},  {3, ""},        {4, "row 4"},   {23, "row 22"},  {22, ""},
               {59, "row 58"}, {97, "row 59"}, {63, "row 64"}, {101, "row 72"}, {127, "row 121"}};
  for (const auto& c : cases) EXPECT_EQ(GameText::Get(c.id), c.text) << c.id;

  const struct {
    int id, first, second;
  } index[] = {{0, 0, 0},   {21, 21, 21}, {22, 22, 0},  {60, 60, 0},  {61, 61, 0},   {62, 62, 62},
               {71, 71, 0}, {76, 76, 0},  {75, 75, 76}, {95, 95, 96}, {96, 0, 3},    {98, 0, 60},
               {99, 0, 61}, {100, 0, 63}, {102, 0, 77}, {103, 0, 97}, {127, 0, 121}, {-5, 0, 0}};
  for (const auto& c : index) {
    EXPECT_EQ(GameText::IndexFor(c.id, false), c.first) << c.id;
    EXPECT_EQ(GameText::IndexFor(c.id, true), c.second) << c.id;
  }
}

TEST(GameText, ReplaceNumber) {
  const struct {
    const char* text;
    int n;
    const char* expected;
  } cases[] = {{"I'll bet $500 on it", 750, "I'll bet $750 on it"},
               {"No digits here", 3, "No digits here"},
               {"1 car and 10 laps", 2, "2 car and 10 laps"},
               {"Owe 25", -4, "Owe -4"},
               {"", 1, ""}};
  // Only the first digit run is replaced, and a negative n brings its minus sign.
  for (const auto& c : cases) EXPECT_EQ(GameText::ReplaceNumber(c.text, c.n), c.expected) << c.text;
}

TEST(GameText, FormatsOnlyIntegerConversions) {
  GameText::Load(FirstGameExe(), false);
  // Fixed string 8 is "%d:%02d.%d", so 1, 5 and 7 give "1:05.7".
  EXPECT_EQ(FormatGameText(0, 95), "Time 95");
  EXPECT_EQ(FormatGameText(8, 1, 5, 7), "1:05.7");
  EXPECT_EQ(FormatGameText(3, 1), "");  // empty fixed string

  const struct {
    const char* format;
    std::vector<int> args;
    std::string expected;
  } cases[] = {
      {"%s and %n stay %x", {1}, "%s and %n stay %x"},
      {"%d%% done", {50}, "50% done"},
      {"[%5d|%-5d|%05d|%+d|% d]", {42, 42, -42, 7, 7}, "[   42|42   |-0042|+7| 7]"},
      {"%d %d", {1}, "1 %d"},
      {"%.2d and %ld", {1, 2}, "%.2d and %ld"},
      {"end %", {1}, "end %"},
      {"%d", {-2147483647 - 1}, "-2147483648"},
      {"%999999999999d", {1}, std::string(158, ' ') + "1"},
      {"%d", {}, "%d"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatIntegerText(c.format, c.args), c.expected) << c.format;
  // Output is capped at 159 characters, which also limits the huge width above to 158 spaces and
  // the digit.
  EXPECT_EQ(FormatIntegerText(std::string(300, 'x'), {}).size(), 159u);
}

}  // namespace
