#include "main/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WrapLines, BreaksEachLongLineWhereAReaderExpects) {
  const struct {
    const char* text;
    size_t columns;
    const char* wrapped;
  } cases[] = {
      {"fits\nas it is\n", 8, "fits\nas it is\n"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"one  two", 4, "one\ntwo"},                                   // the spaces at a break go
      {"trailing    ", 8, "trailing"},                               // no empty line for spaces alone
      {"  /home/ann/games/hm\n", 12, "  /home/ann/\n  games/hm\n"},  // a path, after a slash, indented
      {"HM1AMIGA_DISK2.adf", 8, "HM1AMIGA\n_DISK2.a\ndf"},           // no place to break: at the column
      {"a\n\nb c d", 3, "a\n\nb c\nd"},
      // Counted in characters, and cut between them.
      {"Жёлтый дом", 6, "Жёлтый\nдом"},
      {"Жёлтыйдом", 3, "Жёл\nтый\nдом"},
      {"遊戲資料夾", 2, "遊戲\n資料\n夾"},
      {"Ελληνικά", 5, "Ελλην\nικά"},
      {"cafe\u0301 de\u0301ja\u0300", 4, "cafe\u0301\nde\u0301ja\u0300"},  // an accent stays with its letter
      // A path keeps its spaces: it breaks after a slash, else at the column.
      {"  /home/ann/My Games/Hollowmere 2", 20, "  /home/ann/\n  My Games/\n  Hollowmere 2"},
      {"/mnt/Old Games Copied From Disk", 12, "/mnt/\nOld Games Co\npied From Di\nsk"},
      {"/a/ b", 3, "/a/\n b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapLines(c.text, c.columns), c.wrapped);
  }
}

// The characters of a UTF-8 text, each with the accents that follow it; empty when the text is not
// valid UTF-8.
std::vector<std::string> Letters(const std::string& text) {
  std::vector<std::string> letters;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t size = lead < 0x80   ? 1
                        : lead < 0xC2 ? 0
                        : lead < 0xE0 ? 2
                        : lead < 0xF0 ? 3
                        : lead < 0xF5 ? 4
                                      : 0;
    if (size == 0 || at + size > text.size()) return {};
    for (size_t i = 1; i < size; ++i)
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return {};
    const std::string letter = text.substr(at, size);
    const bool accent = letter >= "\u0300" && letter <= "\u036f";
    if (accent && !letters.empty()) {
      letters.back() += letter;
    } else {
      letters.push_back(letter);
    }
    at += size;
  }
  return letters;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The folder line of the start-up refusal: in lines a terminal of 80 columns shows whole, of valid
// UTF-8, that put together give the folder back to be copied.
TEST(WrapLines, AFolderInAnyScriptOrWithSpacesIsShownWholeIn80Columns) {
  const std::string folders[] = {
      "/home/анна/Мои игры/" + Repeat("Игры_Hollowmere_", 8) + "/hm1",
      "/home/ann/Hollowmere_" + Repeat("Παιχνίδια", 12),
      "/home/ann/hm2_" + Repeat("遊戲資料夾", 20) + "/hm2",
      "/home/ann/" + Repeat("re\u0301sume\u0301 ", 14),
      "/home/ann/My Old Games/Hollowmere and Hollowmere 2 (Amiga, DOS)/copied from the second disk box/"
      "files of   the first",
  };
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    const std::string heading = "The game could not be started from the folder\n";
    const std::string wrapped = WrapLines(heading + "  " + folder + "\n", 80);
    ASSERT_EQ(wrapped.substr(0, heading.size()), heading);
    EXPECT_FALSE(Letters(wrapped).empty()) << "not UTF-8: " << wrapped;
    // Every line of the folder, the first too, starts with the two spaces of its indent.
    std::string joined;
    for (size_t at = heading.size(); at < wrapped.size();) {
      const size_t end = wrapped.find('\n', at);
      const std::string line = wrapped.substr(at, end - at);
      EXPECT_LE(Letters(line).size(), 80u) << line;
      EXPECT_EQ(line.substr(0, 2), "  ") << line;
      joined += line.substr(2);
      at = end + 1;
    }
    EXPECT_EQ(joined, folder);
  }
}

}  // namespace
