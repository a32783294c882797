#pragma once

// The whole program run in this process with these arguments (the program's name first), a hook
// called at the start of every frame of its main loop; returns its exit code.
#include <functional>
#include <string>
#include <vector>

#include "main/app.h"

inline int RunInProcess(std::vector<std::string> args, const std::function<void(int frame)>& hook) {
  SetMainLoopFrameHook(hook);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int code = RunQuernwick(static_cast<int>(args.size()), argv.data());
  SetMainLoopFrameHook(nullptr);
  return code;
}
