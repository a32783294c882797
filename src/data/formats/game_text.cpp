/*
 * Holds the game's text in one process-wide state that Load fills from the executable and the
 * getters read. Load picks the layout for the running game, resets every slot to empty, then reads
 * the fixed strings and the message lines as NUL-terminated strings at file offsets. Get maps a
 * shared message id to the running game's index through IndexFor. The Format and WithNumber
 * helpers put integers into the fetched text. Calling a getter before Load, or after a Load whose
 * table could not be read, gives empty strings.
 */
#include "data/formats/game_text.h"

#include <algorithm>

#include "data/formats/message_table.h"

namespace {

// Where one game's text lies in its executable: the message table description and the file offsets
// of the nine fixed strings, in GetFixedString order.
struct TextLayout {
  MessageTableLayout messages;
  uint64_t fixed[GameText::kFixedStringCount];
};

constexpr TextLayout kFirstGame = {kHm1MessageTable,
                                   {182998, 183050, 183068, 183104, 183150, 183192, 32700, 171856, 171912}};
constexpr TextLayout kSecondGame = {kHm2MessageTable,
                                    {266466, 266518, 266536, 266572, 266708, 266750, 40385, 249320, 249376}};

// The loaded text. secondGame decides how Get maps ids, so it follows the executable Load last
// read.
struct TextState {
  std::vector<std::string> messages;
  std::vector<std::string> fixed = std::vector<std::string>(GameText::kFixedStringCount);
  bool secondGame = false;
};

// A function-local static, created on first use and shared by every GameText call and by
// FormatGameText.
TextState& State() {
  static TextState state;
  return state;
}

// The first game printed with a 160-byte buffer.
constexpr size_t kMaxFormattedLength = 159;

}  // namespace

void GameText::Load(const std::vector<uint8_t>& exe, bool secondGame) {
  const TextLayout& layout = secondGame ? kSecondGame : kFirstGame;
  TextState& st = State();
  st.secondGame = secondGame;
  // Emptied before reading, so a failed or short read leaves no text from an earlier Load.
  st.messages.assign(static_cast<size_t>(layout.messages.rows), std::string());
  st.fixed.assign(kFixedStringCount, std::string());
  const std::vector<std::vector<uint64_t>> rows = ReadMessageLineOffsets(exe, layout.messages);
  if (rows.empty()) return;
  for (int i = 0; i < kFixedStringCount; ++i)
    st.fixed[static_cast<size_t>(i)] = ReadCString(exe, layout.fixed[i]);
  for (size_t j = 0; j < rows.size(); ++j) {
    // A line outside the file reads as empty; the message keeps its other line.
    std::string text;
    for (size_t line = 0; line < rows[j].size(); ++line) {
      if (line > 0) text += "\n";
      text += ReadCString(exe, rows[j][line]);
    }
    st.messages[j] = std::move(text);
  }
}

std::string GameText::ReadCString(const std::vector<uint8_t>& exe, uint64_t offset) {
  if (offset >= exe.size()) return std::string();
  std::string s;
  for (size_t i = static_cast<size_t>(offset); i < exe.size() && exe[i] != 0; ++i)
    s.push_back(static_cast<char>(exe[i]));
  return s;
}

int GameText::IndexFor(int id, bool secondGame) {
  if (id < 0 || id > 127) return 0;
  // First game: ids 0..95 are the list index itself.
  if (!secondGame) return id <= 95 ? id : 0;
  // Second game: the listed ids either have no message (0) or move to a set slot. The rest shift
  // by range; e.g. id 40 gives 39, id 80 gives 81, id 110 gives 104.
  switch (id) {
    case 3:
    case 22:
    case 60:
    case 61:
    case 71:
    case 76:
      return 0;
    case 62:
      return 62;
    case 96:
      return 3;
    case 97:
      return 59;
    case 98:
      return 60;
    case 99:
      return 61;
    case 100:
      return 63;
    case 101:
      return 72;
    case 102:
      return 77;
    default:
      break;
  }
  if (id <= 21) return id;
  if (id <= 59) return id - 1;
  if (id <= 95) return id + 1;
  return id - 6;
}

std::string GameText::Get(int messageId) {
  const TextState& st = State();
  const int index = IndexFor(messageId, st.secondGame);
  // Index 0 doubles as "no message", so list entry 0 is never returned.
  if (index <= 0 || static_cast<size_t>(index) >= st.messages.size()) return std::string();
  return st.messages[static_cast<size_t>(index)];
}

std::string GameText::GetWithNumber(int messageId, int n) {
  return ReplaceNumber(Get(messageId), n);
}

std::string GameText::GetFixedString(int index) {
  const TextState& st = State();
  if (index < 0 || static_cast<size_t>(index) >= st.fixed.size()) return std::string();
  return st.fixed[static_cast<size_t>(index)];
}

std::string GameText::GetFixedStringWithNumber(int index, int n) {
  return ReplaceNumber(GetFixedString(index), n);
}

// E.g. "Fine: 50" with n = 120 gives "Fine: 120"; later digit runs stay as they are.
std::string GameText::ReplaceNumber(const std::string& text, int n) {
  const size_t first = text.find_first_of("0123456789");
  if (first == std::string::npos) return text;
  size_t end = first;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return text.substr(0, first) + std::to_string(n) + text.substr(end);
}

std::string FormatIntegerText(const std::string& format, const std::vector<int>& args) {
  std::string out;
  size_t next = 0;
  size_t i = 0;
  // The length check comes before each step, so a field may overshoot the limit; the cut after the
  // loop trims it.
  while (i < format.size() && out.size() < kMaxFormattedLength) {
    if (format[i] != '%') {
      out.push_back(format[i++]);
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    size_t j = i + 1;
    bool left = false, plus = false, space = false, zero = false;
    for (; j < format.size(); ++j) {
      const char f = format[j];
      if (f == '-') {
        left = true;
      } else if (f == '+') {
        plus = true;
      } else if (f == ' ') {
        space = true;
      } else if (f == '0') {
        zero = true;
      } else {
        break;
      }
    }
    size_t width = 0;
    for (; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j)
      width = std::min<size_t>(width * 10 + static_cast<size_t>(format[j] - '0'), kMaxFormattedLength);
    if (j >= format.size() || format[j] != 'd' || next >= args.size()) {
      // Not a conversion this text may carry: keep the '%' and let the rest follow as plain text.
      out.push_back(format[i++]);
      continue;
    }
    // Widened before negating, so the lowest int still has a positive magnitude.
    const long long v = args[next++];
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string sign = v < 0 ? "-" : plus ? "+" : space ? " " : "";
    std::string field;
    // Padding is added only when the field is narrower than width, and '-' wins over '0'. E.g. 7
    // with "%05d" gives "00007", with "%-3d" gives "7  ", and -7 with "%+4d" gives "  -7".
    if (sign.size() + digits.size() >= width) {
      field = sign + digits;
    } else if (left) {
      field = sign + digits + std::string(width - sign.size() - digits.size(), ' ');
    } else if (zero) {
      field = sign + std::string(width - sign.size() - digits.size(), '0') + digits;
    } else {
      field = std::string(width - sign.size() - digits.size(), ' ') + sign + digits;
    }
    out += field;
    i = j + 1;
  }
  if (out.size() > kMaxFormattedLength) out.resize(kMaxFormattedLength);
  return out;
}

std::string FormatGameText(int index, int value) {
  const std::string format = GameText::GetFixedString(index);
  if (format.empty()) return std::string();
  return FormatIntegerText(format, {value});
}

std::string FormatGameText(int index, int a, int b, int c) {
  const std::string format = GameText::GetFixedString(index);
  if (format.empty()) return std::string();
  return FormatIntegerText(format, {a, b, c});
}
