#pragma once

#include <filesystem>
#include <map>
#include <string>

// The program's configuration file: key=value lines in config.txt of the configuration folder.
class ConfigFile {
 public:
  // Beside the program when "portable.txt" is there, else the preference folder; empty when SDL
  // gives neither (then nothing is read or written).
  static std::filesystem::path GetDirectory();
  static std::filesystem::path GetFilePath();
  // The configuration folder's "saves"; not created here. Empty without a configuration folder.
  static std::filesystem::path GetSavesDirectory();
  // Every key=value line (split at the first "=", nothing trimmed but the carriage return of a
  // "\r\n" line end; the later of two equal keys wins); empty without a file. A file that is there
  // but cannot be read reads as empty, with a warning the first time.
  static std::map<std::string, std::string> Read();
  // Rewrites the file from the map, one line per key in key order. The old file is replaced only once
  // the new one is completely written, and never when it exists but cannot be read; false when the
  // write failed, with a warning unless the last write failed the same way. True without a
  // configuration folder.
  static bool Write(const std::map<std::string, std::string>& config);
  // A missing key reads as an empty string. Both read the file afresh; Set rewrites it.
  static std::string GetValue(const std::string& key);
  static void SetValue(const std::string& key, const std::string& value);
};
