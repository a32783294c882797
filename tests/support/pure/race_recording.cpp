/*
 * Writes and reads the text form of a race recording. A header names version 1 or 2, followed by a
 * race line, a scene line (version 2 only), run-length frames lines, an end line and a settled
 * line (version 2 only). Writing folds identical consecutive frames into one counted line. Parsing
 * goes line by line, dispatching on the first word under state flags that enforce this order, and
 * range-checks every number through ReadNumber. Any bad line fails the whole parse with its number
 * and first 80 characters.
 */
#include "support/pure/race_recording.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

namespace {

// strtoll must consume the whole text, so trailing characters fail. The 12-character cap keeps
// every accepted value far inside long long, so overflow never reaches the range check. A sign is
// accepted, so "-1" passes where lo allows it.
bool ReadNumber(const std::string& text, long long lo, long long hi, int base, long long& out) {
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, base);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "key=value" with the value a number in range.
bool ReadField(std::istringstream& words, const char* key, long long lo, long long hi, int base,
               long long& out) {
  // The key must lead the word. In base 16 the value must also carry the 0x that Line writes,
  // which is stripped first; endFlags=0x0010 reads 16.
  std::string word;
  if (!(words >> word)) return false;
  const std::string prefix = std::string(key) + "=";
  if (word.compare(0, prefix.size(), prefix) != 0) return false;
  std::string value = word.substr(prefix.size());
  if (base == 16) {
    if (value.compare(0, 2, "0x") != 0) return false;
    value = value.substr(2);
  }
  return ReadNumber(value, lo, hi, base, out);
}

// Fields must appear in RaceEndRecord::Line's order, and a trailing word fails. The result word is
// compared whole, and the range checks keep the flags to 16 bits and tireBlown to 0 or 1 before
// the narrowing casts.
bool ParseEnd(std::istringstream& words, RaceEndRecord& end) {
  std::string result;
  if (!(words >> result) || (result != "result=won" && result != "result=lost")) return false;
  end.won = result == "result=won";
  long long endFlags, opponentFlags, finishTick, fine, engine, transmission, tire;
  if (!ReadField(words, "endFlags", 0, 0xffff, 16, endFlags) ||
      !ReadField(words, "opponentFlags", 0, 0xffff, 16, opponentFlags) ||
      !ReadField(words, "finishTick", 0, INT32_MAX, 10, finishTick) ||
      !ReadField(words, "fine", INT32_MIN, INT32_MAX, 10, fine) ||
      !ReadField(words, "engineStress", INT32_MIN, INT32_MAX, 10, engine) ||
      !ReadField(words, "transmissionStress", INT32_MIN, INT32_MAX, 10, transmission) ||
      !ReadField(words, "tireBlown", 0, 1, 10, tire)) {
    return false;
  }
  end.endFlags = static_cast<uint16_t>(endFlags);
  end.opponentFlags = static_cast<uint16_t>(opponentFlags);
  end.finishTick = static_cast<int>(finishTick);
  end.copFine = static_cast<int>(fine);
  end.engineStress = static_cast<int>(engine);
  end.transmissionStress = static_cast<int>(transmission);
  end.tireBlown = tire == 1;
  std::string extra;
  return !(words >> extra);
}

// Numbers come in SettledRecord::Line's order, and the value under the key fuel is stored as
// fuelTenths. The grudge comes last as text: "none", or only digits, x, / and -. Its 48-character
// limit includes the "grudge=" prefix, leaving at most 41 characters.
bool ParseSettled(std::istringstream& words, SettledRecord& s) {
  long long bankroll, jailed, kept, cars, engine, gearbox, tires, fuel, tune, drag, road, aqueduct, races;
  if (!ReadField(words, "bankroll", INT32_MIN, INT32_MAX, 10, bankroll) ||
      !ReadField(words, "jailed", 0, 1, 10, jailed) || !ReadField(words, "carKept", 0, 1, 10, kept) ||
      !ReadField(words, "cars", 0, INT32_MAX, 10, cars) ||
      !ReadField(words, "engineWear", INT32_MIN, INT32_MAX, 10, engine) ||
      !ReadField(words, "gearboxWear", INT32_MIN, INT32_MAX, 10, gearbox) ||
      !ReadField(words, "tireWear", INT32_MIN, INT32_MAX, 10, tires) ||
      !ReadField(words, "fuel", INT32_MIN, INT32_MAX, 10, fuel) ||
      !ReadField(words, "tuneOffset", INT32_MIN, INT32_MAX, 10, tune) ||
      !ReadField(words, "dragRep", INT32_MIN, INT32_MAX, 10, drag) ||
      !ReadField(words, "roadRep", INT32_MIN, INT32_MAX, 10, road) ||
      !ReadField(words, "aqueductRep", INT32_MIN, INT32_MAX, 10, aqueduct) ||
      !ReadField(words, "races", INT32_MIN, INT32_MAX, 10, races)) {
    return false;
  }
  std::string grudge;
  if (!(words >> grudge) || grudge.compare(0, 7, "grudge=") != 0 || grudge.size() > 48) return false;
  s.grudge = grudge.substr(7);
  if (s.grudge.empty() ||
      (s.grudge != "none" && s.grudge.find_first_not_of("0123456789x/-") != std::string::npos))
    return false;
  s.bankroll = static_cast<int>(bankroll);
  s.jailed = jailed == 1;
  s.carKept = kept == 1;
  s.cars = static_cast<int>(cars);
  s.engineWear = static_cast<int>(engine);
  s.gearboxWear = static_cast<int>(gearbox);
  s.tireWear = static_cast<int>(tires);
  s.fuelTenths = static_cast<int>(fuel);
  s.tuneOffset = static_cast<int>(tune);
  s.dragRep = static_cast<int>(drag);
  s.roadRep = static_cast<int>(road);
  s.aqueductRep = static_cast<int>(aqueduct);
  s.races = static_cast<int>(races);
  std::string extra;
  return !(words >> extra);
}

// "scene dos D career-seed N bankroll N bet N pink-slip P opponent N uncap U fix-bugs F
// grudge-breakout N [manual-box M]" after its verb; a recording without the last pair keeps the car's
// own gearbox.
bool ParseScene(std::istringstream& words, SceneRaceSetup& s) {
  // The nine key-value pairs must follow the table's order exactly. Opponent may be -1, and
  // career-seed covers the full unsigned 32-bit range. manual-box is the only optional pair; when
  // it is absent, manualBox is left as it was.
  struct Key {
    const char* name;
    long long lo, hi;
  };
  const Key keys[] = {{"dos", 0, 1},
                      {"career-seed", 0, UINT32_MAX},
                      {"bankroll", INT32_MIN, INT32_MAX},
                      {"bet", 0, INT32_MAX},
                      {"pink-slip", 0, 1},
                      {"opponent", -1, 99},
                      {"uncap", 0, 1},
                      {"fix-bugs", 0, 1},
                      {"grudge-breakout", 0, 9999}};
  long long v[9];
  for (int i = 0; i < 9; ++i) {
    std::string key, value;
    if (!(words >> key >> value) || key != keys[i].name ||
        !ReadNumber(value, keys[i].lo, keys[i].hi, 10, v[i]))
      return false;
  }
  s.dos = v[0] == 1;
  s.careerSeed = static_cast<uint32_t>(v[1]);
  s.bankroll = static_cast<int>(v[2]);
  s.bet = static_cast<int>(v[3]);
  s.pinkSlip = v[4] == 1;
  s.opponent = static_cast<int>(v[5]);
  s.uncapTopSpeed = v[6] == 1;
  s.fixBugs = v[7] == 1;
  s.grudgeBreakout = static_cast<int>(v[8]);
  std::string key, value;
  if (words >> key) {
    long long manual = 0;
    if (key != "manual-box" || !(words >> value) || !ReadNumber(value, 0, 1, 10, manual)) return false;
    s.manualBox = manual == 1;
  }
  std::string extra;
  return !(words >> extra);
}

}  // namespace

// Keys follow the order ParseSettled reads, booleans become 0 or 1, and fuelTenths is written
// under fuel.
std::string SettledRecord::Line() const {
  char buf[260];
  std::snprintf(buf, sizeof buf,
                "bankroll=%d jailed=%d carKept=%d cars=%d engineWear=%d gearboxWear=%d tireWear=%d fuel=%d "
                "tuneOffset=%d dragRep=%d roadRep=%d aqueductRep=%d races=%d grudge=%s",
                bankroll, jailed ? 1 : 0, carKept ? 1 : 0, cars, engineWear, gearboxWear, tireWear,
                fuelTenths, tuneOffset, dragRep, roadRep, aqueductRep, races, grudge.c_str());
  return buf;
}

// A value outside the four enumerators falls back to "drag", so the writer emits a kind name in
// every case.
const char* ScriptedKindName(ScriptedKind kind) {
  switch (kind) {
    case ScriptedKind::Drag:
      return "drag";
    case ScriptedKind::Road:
      return "road";
    case ScriptedKind::Grudge:
      return "grudge";
    case ScriptedKind::Aqueduct:
      return "aqueduct";
  }
  return "drag";
}

// Flags are four hex digits after 0x, the form ReadField requires for base 16.
std::string RaceEndRecord::Line() const {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "result=%s endFlags=0x%04x opponentFlags=0x%04x finishTick=%d fine=%d engineStress=%d "
                "transmissionStress=%d tireBlown=%d",
                won ? "won" : "lost", endFlags, opponentFlags, finishTick, copFine, engineStress,
                transmissionStress, tireBlown ? 1 : 0);
  return buf;
}

std::string WriteRaceRecording(const RaceRecording& r) {
  // Version 2 marks a recording with a scene; only it gets the scene and settled lines.
  std::string out = r.scene ? "quernwick-race 2\n" : "quernwick-race 1\n";
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "race game %d kind %s course-seed %" PRIu32 " race-seed %" PRIu32 " speed %d\n", r.game,
                ScriptedKindName(r.kind), r.courseSeed, r.raceSeed, r.raceSpeed);
  out += buf;
  if (r.scene) {
    const SceneRaceSetup& s = r.sceneSetup;
    std::snprintf(buf, sizeof buf,
                  "scene dos %d career-seed %" PRIu32
                  " bankroll %d bet %d pink-slip %d opponent %d uncap %d fix-bugs %d grudge-breakout %d%s\n",
                  s.dos ? 1 : 0, s.careerSeed, s.bankroll, s.bet, s.pinkSlip ? 1 : 0, s.opponent,
                  s.uncapTopSpeed ? 1 : 0, s.fixBugs ? 1 : 0, s.grudgeBreakout,
                  s.manualBox ? " manual-box 1" : "");
    out += buf;
  }
  // Runs of frames equal in dtMs, flags and steerPercent become one line with their count. Five
  // frames of 16 ms, flags 3 and steer 50 give "frames 16 03 50 5". Flags here are hex without 0x,
  // matching the frames-line parse.
  for (size_t i = 0; i < r.frames.size();) {
    const RecordedFrame& f = r.frames[i];
    size_t n = 1;
    while (i + n < r.frames.size() && r.frames[i + n].dtMs == f.dtMs && r.frames[i + n].flags == f.flags &&
           r.frames[i + n].steerPercent == f.steerPercent) {
      ++n;
    }
    std::snprintf(buf, sizeof buf, "frames %u %02x %u %zu\n", f.dtMs, f.flags, f.steerPercent, n);
    out += buf;
    i += n;
  }
  out += "end " + r.end.Line() + "\n";
  if (r.scene) out += "settled " + r.settled.Line() + "\n";
  return out;
}

// Blank lines are skipped but still counted for error line numbers. The result is built in a local
// and moved into out only on success, so out is untouched on failure. A verb in the wrong place
// matches no branch and leaves ok false.
bool ParseRaceRecording(const std::string& text, RaceRecording& out, std::string& error) {
  RaceRecording r;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool header = false, race = false, sceneRead = false, ended = false, settled = false;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    bool ok = false;
    if (!header) {
      std::string version;
      // Only versions 1 and 2 are accepted. r.scene is set even when this line fails, but the
      // parse then returns at once.
      ok = header = verb == "quernwick-race" && (words >> version) && (version == "1" || version == "2");
      r.scene = version == "2";
    } else if (ended) {
      ok = r.scene && !settled && verb == "settled" && ParseSettled(words, r.settled);
      settled = ok;
    } else if (verb == "scene" && r.scene && race && !sceneRead && r.frames.empty()) {
      ok = sceneRead = ParseScene(words, r.sceneSetup);
    } else if (verb == "race" && !race) {
      std::string k[5], kind;
      long long game, course, seed, speed;
      // Game and kind are read first. The seeds and speed are read as text so ReadNumber can check
      // them against the unsigned 32-bit range; speed must be 6 to 15.
      ok = race = (words >> k[0] >> game >> k[1] >> kind >> k[2]) && k[0] == "game" && k[1] == "kind" &&
                  k[2] == "course-seed" && ParseScriptedKind(kind, r.kind) && game >= 0 && game <= 1;
      std::string courseText, seedText, speedText;
      ok = ok && (words >> courseText >> k[3] >> seedText >> k[4] >> speedText) && k[3] == "race-seed" &&
           k[4] == "speed" && ReadNumber(courseText, 0, UINT32_MAX, 10, course) &&
           ReadNumber(seedText, 0, UINT32_MAX, 10, seed) && ReadNumber(speedText, 6, 15, 10, speed);
      if (ok) {
        r.game = static_cast<int>(game);
        r.courseSeed = static_cast<uint32_t>(course);
        r.raceSeed = static_cast<uint32_t>(seed);
        r.raceSpeed = static_cast<int>(speed);
      }
    } else if (verb == "frames" && race && sceneRead == r.scene) {
      std::string dt, flags, steer, count;
      long long d, f, s, n;
      // Each line adds count copies of one frame, and the total check keeps the running length
      // within kMaxRecordedFrames across lines. Flags are hex without 0x, up to 0x1f.
      ok = (words >> dt >> flags >> steer >> count) && ReadNumber(dt, 0, 1000, 10, d) &&
           ReadNumber(flags, 0, 0x1f, 16, f) && ReadNumber(steer, 0, 100, 10, s) &&
           ReadNumber(count, 1, static_cast<long long>(kMaxRecordedFrames), 10, n) &&
           r.frames.size() + static_cast<size_t>(n) <= kMaxRecordedFrames;
      if (ok) {
        r.frames.insert(
            r.frames.end(), static_cast<size_t>(n),
            RecordedFrame{static_cast<uint16_t>(d), static_cast<uint16_t>(f), static_cast<uint8_t>(s)});
      }
    } else if (verb == "end" && race && sceneRead == r.scene) {
      // After end only the settled branch runs, so further frames, a second end or a second
      // settled fail.
      ok = ended = ParseEnd(words, r.end);
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + line.substr(0, 80);
      return false;
    }
  }
  // Version 1 is complete at end; version 2 also needs settled. A missing end is reported ahead of
  // a missing settled.
  if (!ended || settled != r.scene) {
    error = ended ? "no settled line" : "no end line";
    return false;
  }
  out = std::move(r);
  return true;
}
