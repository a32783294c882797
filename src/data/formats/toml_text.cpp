/*
 * Screens TOML text before it is parsed. TomlTextProblem runs the UTF-8, nesting, binary-number
 * and empty-array checks in that order and returns the first problem as a message, or an empty
 * string when there is none. The nesting and array checks rely on light scans that skip comments
 * and strings, and the array check uses the token list that TomlTokens builds.
 */
#include "data/formats/toml_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// Returns the index of the lead byte of the first invalid sequence, or npos. C3 A9 passes as one
// character, but a C0 lead, E0 followed by 80, or a sequence cut short at the end is reported.
size_t FindInvalidUtf8(const std::string& text) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint8_t low = 0x80;  // the range of the second byte, narrower after some leads
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return i;
    }
    if (size - i < length) return i;
    if (byte(i + 1) < low || byte(i + 1) > high) return i;
    for (size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return i;
    }
    i += length;
  }
  return std::string::npos;
}

// Returns the deepest bracket level outside comments and strings, counting [ and { alike: [[a]]
// reaches 2. A closing bracket at depth 0 is ignored, and an unclosed triple-quoted string hides
// the rest of the text.
int TomlNestingDepth(const std::string& text) {
  const size_t size = text.size();
  int depth = 0;
  int deepest = 0;
  size_t i = 0;
  while (i < size) {
    const char c = text[i];
    if (c == '#') {
      while (i < size && text[i] != '\n') ++i;
    } else if (c == '"' || c == '\'') {
      const std::string triple(3, c);
      if (text.compare(i, 3, triple) == 0) {
        const size_t end = text.find(triple, i + 3);
        i = end == std::string::npos ? size : end + 3;
        continue;
      }
      // A one-line string ends at its closing quote or at the line's end; only basic strings escape.
      ++i;
      while (i < size && text[i] != c && text[i] != '\n') i += (c == '"' && text[i] == '\\') ? 2 : 1;
      ++i;
      continue;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
    ++i;
  }
  return deepest;
}

namespace {

// What the key check needs of a TOML text: the names (bare words and one-line strings, which may be
// keys), the punctuation, and nothing else; whitespace, line ends and comments go.
struct TomlToken {
  char punct = 0;  // one of []{}=,. or 0 for a name or another string
  bool name = false;
  bool anyName = false;  // a basic string with an escape: its name is not worked out
  std::string text;
};

// Every branch consumes at least one character, so the loop always moves on. A bare word stops at
// whitespace, a quote, # or punctuation.
std::vector<TomlToken> TomlTokens(const std::string& text) {
  static const std::string kPunct = "[]{}=,.";
  std::vector<TomlToken> tokens;
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '#') {
      while (i < size && text[i] != '\n') ++i;
    } else if (kPunct.find(c) != std::string::npos) {
      TomlToken t;
      t.punct = c;
      tokens.push_back(t);
      ++i;
    } else if (c == '"' || c == '\'') {
      TomlToken t;
      const std::string triple(3, c);
      if (text.compare(i, 3, triple) == 0) {
        // A multi-line string is never a key.
        size_t end = i + 3;
        while (end < size && text.compare(end, 3, triple) != 0)
          end += (c == '"' && text[end] == '\\') ? 2 : 1;
        i = std::min(size, end + 3);
        tokens.push_back(t);
        continue;
      }
      t.name = true;
      ++i;
      while (i < size && text[i] != c && text[i] != '\n') {
        if (c == '"' && text[i] == '\\') {
          t.anyName = true;
          t.text += text[i++];
          if (i >= size) break;
        }
        t.text += text[i++];
      }
      if (i < size && text[i] == c) ++i;
      tokens.push_back(t);
    } else {
      TomlToken t;
      t.name = true;
      while (i < size && std::string(" \t\r\n#\"'").find(text[i]) == std::string::npos &&
             kPunct.find(text[i]) == std::string::npos) {
        t.text += text[i++];
      }
      tokens.push_back(t);
    }
  }
  return tokens;
}

}  // namespace

// A name followed by = [ ] counts as an empty array, and a name before a dot counts as a table.
// For a = [] followed by a.b = 1, "a" is returned. Names are compared by their text alone.
std::optional<std::string> FindEmptyArrayUsedAsTable(const std::string& text) {
  const std::vector<TomlToken> tokens = TomlTokens(text);
  std::vector<const TomlToken*> emptyArrays;
  std::set<std::string> tables;
  bool anyTable = false;  // a name with an escape stands before a dot
  for (size_t i = 1; i < tokens.size(); ++i) {
    const TomlToken& key = tokens[i - 1];
    if (!key.name) continue;
    if (tokens[i].punct == '=' && i + 2 < tokens.size() && tokens[i + 1].punct == '[' &&
        tokens[i + 2].punct == ']') {
      emptyArrays.push_back(&key);
    } else if (tokens[i].punct == '.') {
      tables.insert(key.text);
      anyTable = anyTable || key.anyName;
    }
  }
  for (const TomlToken* array : emptyArrays) {
    // An escaped name cannot be compared, so it matches any table, and any escaped table name
    // matches every empty array.
    if (array->anyName ? !tables.empty() : anyTable || tables.count(array->text) != 0) return array->text;
  }
  return std::nullopt;
}

// Counts the 0 and 1 digits after each 0b wherever it occurs, skipping underscores: 0b1010_1010
// has 8 digits.
size_t FindLongBinaryNumber(const std::string& text) {
  for (size_t at = text.find("0b"); at != std::string::npos; at = text.find("0b", at + 2)) {
    int digits = 0;
    for (size_t i = at + 2; i < text.size() && (text[i] == '0' || text[i] == '1' || text[i] == '_'); ++i)
      digits += text[i] != '_';
    if (digits > kMaxTomlBinaryDigits) return at;
  }
  return std::string::npos;
}

std::string TomlTextProblem(const std::string& text) {
  if (const size_t bad = FindInvalidUtf8(text); bad != std::string::npos) {
    return "not UTF-8 at byte " + std::to_string(bad);
  }
  if (TomlNestingDepth(text) > kMaxTomlNesting) {
    return "nested deeper than " + std::to_string(kMaxTomlNesting) + " levels";
  }
  if (const size_t at = FindLongBinaryNumber(text); at != std::string::npos) {
    return "a binary number of more than " + std::to_string(kMaxTomlBinaryDigits) + " digits at byte " +
           std::to_string(at);
  }
  if (const std::optional<std::string> key = FindEmptyArrayUsedAsTable(text)) {
    return "\"" + *key + "\" is an empty array and is used as a table";
  }
  return "";
}
