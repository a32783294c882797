#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's messages, read once from the running game's Amiga executable and asked for by a message
// id (0..127) that is the same in both games. Process-wide; empty until Load.
class GameText {
 public:
  // What is said after a race. kind: who speaks (0, 1, 2 show in the speech-bubble styles 1, 0, 2);
  // id: the message id, -1 for a text built with a number and shown elsewhere (the ticket), 0 for
  // nothing said.
  struct Message {
    std::string text;
    int kind = 1;
    int id = 0;
  };

  // Reads the message table and the nine fixed strings. An executable too short for the message
  // table leaves every message and fixed string empty.
  static void Load(const std::vector<uint8_t>& exe, bool secondGame);

  // The message, or "" when the running game has none for the id.
  static std::string Get(int messageId);
  static std::string GetWithNumber(int messageId, int n);
  // Fixed string 0..8; "" for any other index.
  static std::string GetFixedString(int index);
  static std::string GetFixedStringWithNumber(int index, int n);
  // The first run of decimal digits replaced by n; text without digits comes back unchanged.
  static std::string ReplaceNumber(const std::string& text, int n);

  // Bytes from offset up to the first NUL or the end; "" when offset is at or past the end.
  static std::string ReadCString(const std::vector<uint8_t>& exe, uint64_t offset);
  // Index of the message in the game's list; 0 when the game has none.
  static int IndexFor(int messageId, bool secondGame);

  static constexpr int kFixedStringCount = 9;
};

// Fixed string `index` with its integer conversions filled in (race times, fines); "" when the fixed
// string is empty. See FormatIntegerText for what is substituted.
std::string FormatGameText(int index, int value);
std::string FormatGameText(int index, int a, int b, int c);

// A printf-like formatter safe for text from a file: "%%" and "%d" with flags (-, +, space, 0) and a
// width take the arguments in order; every other '%' sequence, and a "%d" beyond the arguments, is
// copied as it stands. The result is cut at 159 characters.
std::string FormatIntegerText(const std::string& format, const std::vector<int>& args);
