// The private X server of the window tests and how they follow the program they start in it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/x_server.h"

namespace fs = std::filesystem;

namespace {

// A server that reset when its last client left would turn away a client connecting meanwhile (a
// program starting while a test's tool has just looked at the window), and would forget what the
// clients before left on it.
TEST(XServerRunTest, TheServerOutlivesItsClientsWithoutAReset) {
  for (const char* tool : {"Xvfb", "xprop"}) {
    if (!xtest::OnPath(tool))
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  }
  xtest::XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  x.Run("xprop -root -f QW_KEPT 8s -set QW_KEPT kept");
  EXPECT_NE(x.Run("xprop -root QW_KEPT").find("\"kept\""), std::string::npos);
}

// A program that ends before it shows a window: the wait for the window gives up at once, and the
// test learns how the program ended and what it said, not a termination it did not get.
TEST(XServerRunTest, AProgramThatEndedAtStartIsReportedAsItEnded) {
  if (!xtest::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
  xtest::XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  const fs::path dir = fs::path(std::getenv("HOME")) / "x-server-run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path program = dir / "fails";
  std::ofstream(program) << "#!/bin/sh\necho 'error initializing SDL: x11 not available' >&2\nexit 3\n";
  fs::permissions(program, fs::perms::owner_all);
  const pid_t pid = xtest::StartProgram(x, program.string(), dir, dir, {}, dir / "stderr.txt");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(xtest::WaitForWindow(x, pid), "");
  // It gives up once the program has ended, not when its own two minutes for a window run out.
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited.count(), 30.0) << "seconds";
  const std::string report = xtest::Report(pid);
  EXPECT_NE(report.find("the program ended with code 3"), std::string::npos) << report;
  EXPECT_NE(report.find("x11 not available"), std::string::npos) << report;
  EXPECT_EQ(xtest::Close(pid), 3);
  EXPECT_EQ(xtest::Close(pid), 3);
}

}  // namespace
