// Holds the code to the layers of src/README.md: every quoted include of a file under src/ must name
// its own folder or one its folder's line allows; a pure folder includes no SDL header; and the
// allowed edges form no cycle but inside the State-and-scenes group.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One folder's line from src/README.md. pure forbids SDL headers. Group folders count as one node
// in the cycle check, so they may include each other.
struct Layer {
  bool pure = false;
  bool group = false;
  // Folders, or single headers ("data/game_files.h"), this folder's code may include.
  std::set<std::string> allowed;
};

// QW_SOURCE_DIR comes from the build; every path below is taken relative to this src folder.
const fs::path kSrc = fs::path(QW_SOURCE_DIR) / "src";

// Strips spaces and tabs, plus a trailing carriage return from CRLF files. A blank string gives an
// empty one.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The lines of the "Allowed includes" block: "    folder [(pure)|(group)]: dep, dep".
std::map<std::string, Layer> ReadLayers(std::string* error) {
  std::map<std::string, Layer> layers;
  std::ifstream in(kSrc / "README.md");
  if (!in) {
    *error = "src/README.md cannot be read";
    return layers;
  }
  // Four spaces, a lower-case folder, an optional marker and a colon: "    race/sim (pure):
  // career" gives m[1] race/sim, m[3] pure and m[4] " career".
  static const std::regex kLine(R"(^    ([a-z/_]+)( \((pure|group)\))?:(.*)$)");
  bool inBlock = false;
  std::string line;
  while (std::getline(in, line)) {
    // Each line starting "## " switches the block on or off, so only lines from "## Allowed
    // includes" up to the next such heading are read.
    if (line.rfind("## ", 0) == 0) inBlock = line == "## Allowed includes";
    std::smatch m;
    if (!inBlock || !std::regex_match(line, m, kLine)) continue;
    // A folder listed twice keeps the markers of its last line but the deps of both.
    Layer& layer = layers[m[1]];
    layer.pure = m[3] == "pure";
    layer.group = m[3] == "group";
    std::stringstream deps(m[4].str());
    std::string dep;
    while (std::getline(deps, dep, ',')) {
      dep = Trim(dep);
      // A lone "-" marks a folder that may include nothing else.
      if (!dep.empty() && dep != "-") layer.allowed.insert(dep);
    }
  }
  // An unreadable file returns earlier, so this error only comes when the file has no matching
  // lines.
  if (layers.empty()) *error = "src/README.md has no \"## Allowed includes\" block";
  return layers;
}

// One include directive: file is the including file under src/ with forward slashes, line counts
// from 1, and quoted is false for angle brackets.
struct Include {
  std::string file;  // relative to src/
  int line;
  std::string target;
  bool quoted;
};

std::vector<Include> ReadIncludes() {
  std::vector<Include> all;
  // Captures the bracket and the name. Only a directive that starts its line, after blanks, is
  // matched.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, kInclude)) {
        all.push_back({fs::relative(entry.path(), kSrc).generic_string(), n, m[2], m[1] == "\""});
      }
    }
  }
  return all;
}

// The folder part of a path, e.g. race/sim for race/sim/x.h. A file directly under src/ gives an
// empty string.
std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

// Lower-cases first, so SDL2/SDL_image.h is checked as sdl2/sdl_image.h. A name starting with sdl
// or begin_code counts, as does a path under sdl/ or sdl2/.
bool IsSdlHeader(std::string target) {
  std::transform(target.begin(), target.end(), target.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const std::string name = fs::path(target).filename().string();
  return name.rfind("sdl", 0) == 0 || target.rfind("sdl2/", 0) == 0 || target.rfind("sdl/", 0) == 0 ||
         name.rfind("begin_code", 0) == 0;
}

// The SDL check covers angle and quoted includes alike, while the folder rule covers only quoted
// ones. All faults are gathered into one message.
TEST(IncludeRules, EveryIncludeFollowsTheModuleMap) {
  std::string error;
  const std::map<std::string, Layer> layers = ReadLayers(&error);
  ASSERT_TRUE(error.empty()) << error;
  std::vector<std::string> faults;
  for (const Include& inc : ReadIncludes()) {
    const std::string from = FolderOf(inc.file);
    const auto layer = layers.find(from);
    const std::string where = "src/" + inc.file + ":" + std::to_string(inc.line);
    if (layer == layers.end()) {
      faults.push_back(where + ": folder " + from + " has no line in src/README.md");
      continue;
    }
    if (layer->second.pure && IsSdlHeader(inc.target)) {
      faults.push_back(where + ": the pure folder " + from + " includes " + inc.target);
    }
    if (!inc.quoted) continue;
    const std::string to = FolderOf(inc.target);
    // Allowed when the target sits in the same folder or an allowed one, or is itself an allowed
    // single header.
    if (to == from || layer->second.allowed.count(to) || layer->second.allowed.count(inc.target)) continue;
    faults.push_back(where + ": " + from + " may not include " + inc.target);
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(IncludeRules, LayersHaveNoCycleOutsideTheGroup) {
  std::string error;
  const std::map<std::string, Layer> layers = ReadLayers(&error);
  ASSERT_TRUE(error.empty()) << error;
  // The group counts as one node. A single allowed header is a node of its own, and a leaf: it may
  // include nothing of src/.
  auto node = [&](const std::string& name) {
    const auto it = layers.find(name);
    return it != layers.end() && it->second.group ? std::string("(group)") : name;
  };
  // inc.file is the including file: if it is allowed on its own and is no folder, it must have no
  // quoted include. The check repeats for each layer that allows it.
  for (const Include& inc : ReadIncludes()) {
    for (const auto& [name, layer] : layers) {
      if (!layers.count(inc.file) && layer.allowed.count(inc.file)) {
        EXPECT_FALSE(inc.quoted) << "src/" << inc.file
                                 << " is allowed on its own, so it includes nothing of src/";
      }
    }
  }
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [name, layer] : layers) {
    for (const std::string& dep : layer.allowed) {
      // A dep must be a listed folder or a header inside one.
      EXPECT_TRUE(layers.count(dep) || layers.count(FolderOf(dep))) << name << " allows unknown " << dep;
      // Edges between group members become self edges and are dropped, so no cycle among them is
      // reported.
      if (node(dep) != node(name)) edges[node(name)].insert(node(dep));
    }
  }
  // Depth-first search; a node met again while on the path closes a cycle.
  std::map<std::string, int> mark;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<bool(const std::string&)> visit = [&](const std::string& n) {
    if (mark[n] == 2) return false;
    // The path runs from this search's start to the repeated node, so its head may hold nodes that
    // only lead into the cycle.
    if (mark[n] == 1) {
      path.push_back(n);
      return true;
    }
    mark[n] = 1;
    path.push_back(n);
    for (const std::string& next : edges[n]) {
      if (visit(next)) return true;
    }
    path.pop_back();
    mark[n] = 2;
    return false;
  };
  // Marks persist across starts, so nodes finished by an earlier search are passed over; FAIL ends
  // the test at the first cycle.
  for (const auto& [name, layer] : layers) {
    if (visit(node(name))) {
      std::string cycle;
      for (const std::string& n : path) cycle += n + " -> ";
      FAIL() << "cycle: " << cycle;
    }
  }
}

TEST(IncludeRules, PureFoldersStayPure) {
  std::string error;
  const std::map<std::string, Layer> layers = ReadLayers(&error);
  ASSERT_TRUE(error.empty()) << error;
  // Each of these four folders must be listed and marked pure. Deps that are single headers rather
  // than folders are not checked.
  for (const std::string pure : {"data/formats", "race/sim", "audio/chips", "career"}) {
    const auto it = layers.find(pure);
    ASSERT_NE(it, layers.end()) << pure;
    EXPECT_TRUE(it->second.pure) << pure;
    // A pure folder leans only on pure folders (or a single header of plain facts).
    for (const std::string& dep : it->second.allowed) {
      const auto d = layers.find(dep);
      if (d != layers.end()) {
        EXPECT_TRUE(d->second.pure) << pure << " allows " << dep;
      }
    }
  }
}

// Upper- and lower-case, bare and folder-prefixed spellings must match, and ordinary names must
// not.
TEST(IncludeRules, SdlHeadersAreRecognisedInEverySpelling) {
  for (const char* name :
       {"SDL.h", "SDL2/SDL.h", "SDL_mixer.h", "sdl.h", "SDL2/SDL_image.h", "SDL_stdinc.h"}) {
    EXPECT_TRUE(IsSdlHeader(name)) << name;
  }
  for (const char* name : {"vector", "lodepng.h", "zip.h", "data/formats/byte_reader.h"}) {
    EXPECT_FALSE(IsSdlHeader(name)) << name;
  }
}

}  // namespace
