/*
 * Parses the newspaper's classified ads out of raw bytes. NextLine walks the NUL-terminated lines,
 * ParseDecimal reads the code and the price the way atoi does, and CleanAdText tidies each line
 * before ReadClassifiedAd joins the body lines into one text. BoundedStrLen bounds every scan by
 * the end of the data, so no read runs past the vector.
 */
#include "data/formats/classified_ad.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

constexpr size_t kTextCapacity = 2048;  // the game's buffer, with its terminating NUL

// The NUL-terminated line at pos, and the position after its NUL; false when no NUL follows inside
// the data.
bool NextLine(const std::vector<uint8_t>& bytes, size_t pos, std::string* line, size_t* next) {
  if (pos >= bytes.size()) return false;
  const size_t len = BoundedStrLen(bytes.data() + pos, bytes.size() - pos);
  // Reaching the end without a NUL counts as a failed read, so an unterminated last line is never
  // returned.
  if (pos + len >= bytes.size()) return false;
  line->assign(reinterpret_cast<const char*>(bytes.data() + pos), len);
  *next = pos + len + 1;
  return true;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal number as the C library's atoi reads one (blanks, a sign, digits), held within int.
int ParseDecimal(const std::string& s, size_t from, size_t to) {
  to = std::min(to, s.size());
  size_t i = from;
  while (i < to && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < to && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < to && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    // Clamping at every step keeps the long long from overflowing; a negative overflow gives
    // -INT_MAX.
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

size_t BoundedStrLen(const uint8_t* bytes, size_t maximum) {
  for (size_t i = 0; i < maximum; ++i) {
    if (bytes[i] == 0) return i;
  }
  return maximum;
}

void CleanAdText(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '`' && i + 1 < text.size() && text[i + 1] == '`') {
      out += ' ';
      ++i;
    } else {
      out += text[i];
    }
  }
  if (!out.empty() && out[0] == '+') out.erase(0, 1);
  text = std::move(out);
}

bool ReadClassifiedAd(const std::vector<uint8_t>& bytes, size_t* cursor, PartMetadata_t* ad, int lineLimit) {
  ad->header.clear();
  ad->text.clear();
  size_t pos = *cursor;
  std::string header;
  if (!NextLine(bytes, pos, &header, &pos)) return false;
  // The code is read from the raw header, before cleaning can drop a leading '+' or shorten
  // backquote pairs.
  const int code = ParseDecimal(header, 0, 4);
  CleanAdText(header);

  std::string text;
  int lines = 0;
  bool priced = false;
  int price = 0;
  for (;;) {
    // lines counts only lines without '$'. Once it reaches the limit, the ad ends without reading
    // further.
    if (lineLimit > 0 && lines >= lineLimit) break;
    std::string line;
    if (!NextLine(bytes, pos, &line, &pos)) return false;
    if (line.empty()) break;
    // The indent has to be seen before CleanAdText strips the '+'.
    const bool indent = line[0] == '+';
    CleanAdText(line);
    const size_t dollar = line.find('$');
    // The room needed covers the line, its joining newline and its tab. The strict < below keeps
    // one byte free for the game's NUL.
    const size_t need = line.size() + (text.empty() ? 0 : 1) + (indent ? 1 : 0);
    // A line that does not fit is dropped, but it still counts and can still end the ad or set the
    // price.
    if (text.size() + need < kTextCapacity) {
      if (!text.empty()) text += '\n';
      if (indent) text += '\t';
      text += line;
    }
    if (dollar != std::string::npos) {
      priced = true;
      // The price comes from the cleaned line, after the first '$'. Blanks are skipped, so "$ 450"
      // gives 450, and "$1,200" stops at the comma with 1.
      price = ParseDecimal(line, dollar + 1, line.size());
      break;
    }
    ++lines;
  }

  *cursor = pos;
  ad->code = code;
  ad->header = std::move(header);
  ad->text = std::move(text);
  if (priced) ad->price = price;
  return true;
}

bool CheckByteRange(int value, const std::string& field, int carIndex, std::string* error) {
  if (value >= 0 && value <= 255) return true;
  if (error) *error = field + " for car " + std::to_string(carIndex) + " must be between 0 and 255.";
  return false;
}

std::vector<std::string> SplitNulStrings(const std::vector<uint8_t>& bytes, size_t start, size_t end) {
  end = std::min(end, bytes.size());
  std::vector<std::string> strings;
  // Consecutive NULs give empty strings. A start at or past end gives none, and the step past the
  // last NUL ends the loop.
  for (size_t pos = start; pos < end;) {
    const size_t len = BoundedStrLen(bytes.data() + pos, end - pos);
    strings.emplace_back(reinterpret_cast<const char*>(bytes.data() + pos), len);
    pos += len + 1;
  }
  return strings;
}
