#include "main/text_wrap.h"

namespace {

// Appends one line of the text (without its line end), broken as WrapLines says.
void WrapLine(const std::string& line, size_t columns, std::string* out) {
  const size_t text = line.find_first_not_of(' ');
  const std::string indent = line.substr(0, text == std::string::npos ? 0 : text);
  // An indent of half the line or more would leave the continuations no room: they start at the margin.
  const std::string lead = indent.size() * 2 < columns ? indent : std::string();
  std::string rest = line;
  bool first = true;
  while (true) {
    const std::string prefix = first ? std::string() : lead;
    if (prefix.size() + rest.size() <= columns) {
      *out += prefix + rest;
      return;
    }
    const size_t room = columns - prefix.size();
    // The part that is the indent itself is no place to break.
    const size_t from = first ? indent.size() : 0;
    size_t cut;
    size_t next;
    const size_t space = rest.rfind(' ', room);
    const size_t word = space == std::string::npos ? space : rest.find_last_not_of(' ', space);
    if (word != std::string::npos && word >= from) {
      cut = word + 1;
      next = rest.find_first_not_of(' ', cut);
    } else if (const size_t slash = rest.rfind('/', room - 1); slash != std::string::npos && slash >= from) {
      cut = slash + 1;
      next = cut;
    } else {
      cut = room;
      next = room;
    }
    *out += prefix + rest.substr(0, cut);
    if (next == std::string::npos) return;  // only spaces were left
    *out += '\n';
    rest = rest.substr(next);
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
