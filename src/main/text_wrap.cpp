#include "main/text_wrap.h"

#include <vector>

namespace {

constexpr size_t kNone = std::string::npos;

// Marks a reader sees as part of the letter before them. Names copied from a system that stores them
// decomposed hold them: accents, the kana voicing marks, the vowels and final consonants of a Korean
// syllable, variation selectors.
bool JoinsLetterBefore(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1160 && c <= 0x11FF) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || c == 0x3099 || c == 0x309A ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F);
}

// The byte where each character of the line begins, then the line's size. A character is one UTF-8
// sequence with the marks that join it; a byte that begins no whole sequence stands alone.
std::vector<size_t> CharacterStarts(const std::string& line) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    size_t size = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    char32_t code = size == 1 ? lead : lead & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) {
      const auto byte = at + i < line.size() ? static_cast<unsigned char>(line[at + i]) : 0;
      if ((byte & 0xC0) != 0x80) {
        size = 1;
        code = lead;
        break;
      }
      code = code << 6 | (byte & 0x3F);
    }
    if (starts.empty() || !JoinsLetterBefore(code)) starts.push_back(at);
    at += size;
  }
  starts.push_back(line.size());
  return starts;
}

// Appends one line of the text (without its line end), broken as WrapLines says.
void WrapLine(const std::string& line, size_t columns, std::string* out) {
  const std::vector<size_t> starts = CharacterStarts(line);
  const size_t count = starts.size() - 1;
  const auto is = [&](size_t i, char c) { return starts[i + 1] - starts[i] == 1 && line[starts[i]] == c; };
  // The last character in [from, to) that is (or is not) `c`.
  const auto last = [&](size_t from, size_t to, char c, bool wanted) {
    while (to > from)
      if (is(--to, c) == wanted) return to;
    return kNone;
  };
  size_t indent = 0;
  while (indent < count && is(indent, ' ')) ++indent;
  if (indent == count) indent = 0;
  const bool path = indent < count && is(indent, '/');
  // An indent of half the line or more would leave the continuations no room: they start at the margin.
  const std::string lead(indent * 2 < columns ? indent : 0, ' ');
  size_t start = 0;  // the first character not yet out
  bool first = true;
  while (true) {
    const size_t prefix = first ? 0 : lead.size();
    if (!first) *out += lead;
    if (prefix + count - start <= columns) {
      *out += line.substr(starts[start]);
      return;
    }
    const size_t end = start + columns - prefix;  // the first character that does not fit
    // The part that is the indent itself is no place to break.
    const size_t from = first ? indent : start;
    size_t cut = end;
    size_t next = end;
    const size_t space = path ? kNone : last(start, end + 1, ' ', true);
    const size_t word = space == kNone ? kNone : last(start, space, ' ', false);
    const size_t slash = last(start, end, '/', true);
    if (word != kNone && word >= from) {
      cut = word + 1;
      next = cut;
      while (next < count && is(next, ' ')) ++next;
    } else if (slash != kNone && slash >= from) {
      cut = slash + 1;
      next = cut;
    }
    *out += line.substr(starts[start], starts[cut] - starts[start]);
    if (next == count) return;  // only spaces were left
    *out += '\n';
    start = next;
    first = false;
  }
}

}  // namespace

std::string WrapLines(const std::string& text, size_t columns) {
  if (columns == 0) return text;
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns, &out);
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}
