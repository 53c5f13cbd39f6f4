#pragma once
// Running the command-line tool from a test program: where the build put it,
// and a run of a shell command with its output.

#include <string>

// navora-cli in the build folder above the test programs' folder, or an
// empty string when it has not been built.
std::string BuiltCliPath();

// Runs `command` through the shell (ended after 60 s) and returns what it
// wrote to stdout and stderr; `status` is the status pclose reports.
std::string CaptureCommand(const std::string& command, int& status);
