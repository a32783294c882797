#pragma once

#include <functional>
#include <string>
#include <vector>

// What the debug mode hands to a debug user interface. A row with an empty value is a heading.
struct DebugRow {
  std::string label;
  std::string value;
};

struct DebugButton {
  std::string label;
  std::function<void()> action;
};

// A check box bound to a flag that outlives the panel.
struct DebugToggle {
  std::string label;
  bool* flag = nullptr;
};

struct DebugPanel {
  std::string title;
  std::vector<std::string> lines;
  std::vector<DebugRow> rows;
  std::vector<DebugToggle> toggles;
  std::vector<DebugButton> buttons;
  int layout = 2;
  std::vector<std::string> extra;
};
