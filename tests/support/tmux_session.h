#pragma once
// A real program in a real terminal: a tmux server of its own (socket in the test's folder)
// with one detached session whose pane runs the program and records what it left behind, the
// line settings before and after ("before", "after") and its exit code ("status"). The server
// is killed at the end of the test.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace rz {

/// The output of a shell command (standard output only).
std::string commandOutput(const std::string& command);

/// tmux can be run.
bool tmuxInstalled();

class TmuxSessionTest : public ::testing::Test {
  protected:
    /// patience: how long eventually waits at most.
    explicit TmuxSessionTest(std::chrono::milliseconds patience) : patience_(patience) {}
    void TearDown() override;

    /// tmux on this test's server: its output and error text.
    std::string tmux(const std::string& arguments);

    /// Session name (width x height cells, TERM=xterm-256color is for command to set) running
    /// command in the shell. The pane stays 30 s after the command for a look, and goes even if
    /// the test dies.
    void start(const std::string& name, int width, int height, const std::string& command);

    /// The rows of the session's screen as tmux captures them (UTF-8).
    std::vector<std::string> screenRows();
    /// Screen row number (1 = top); "" below the last one.
    std::string row(int number);

    /// Short retries, at most the patience in all.
    bool eventually(const std::function<bool()>& condition);

    /// The program has ended and the shell has recorded the line settings after it.
    bool ended();

    TempFolder folder;
    bool started = false;

  private:
    std::chrono::milliseconds patience_;
    std::string session_;
};

}  // namespace rz
