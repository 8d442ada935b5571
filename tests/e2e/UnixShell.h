// Under Wine, a command run by the Unix shell: for what only the Unix side can do (a symbolic
// link, a process started with variables that Wine itself reads). Windows has no such shell; a
// caller there uses Windows' own means or skips.
#pragma once

#include <chrono>
#include <string>

#include "Wait.h"

namespace e2e {

// Runs the command through Wine's drive Z: (Z:\bin\sh; Wine starts Unix executables, though it
// gives no handle to wait on) and waits until it has finished, failing the test after the
// timeout. Only under Wine.
void RunUnixCommand(const std::string& command, std::chrono::milliseconds timeout = kStateTimeout);

}  // namespace e2e
