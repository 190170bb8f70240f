#pragma once
// Runs another program found on PATH, feeding it text on its standard input.
#include <atomic>
#include <string>
#include <vector>

namespace platform {

// Whether an executable of that name is on PATH.
bool IsProgramOnPath(const std::string& name);

// What RunProgram returns when *stop was set: the program was killed.
constexpr int kProgramStopped = -2;

// Runs argv[0] (looked up on PATH) with input on its standard input and
// waits for it. The program's exit status, or -1 when it could not be
// started; its standard error goes to *errors when given. When stop is given
// and becomes true while the program runs, the program is killed.
int RunProgram(const std::vector<std::string>& argv, const std::string& input, std::string* errors = nullptr,
               const std::atomic<bool>* stop = nullptr);

}  // namespace platform
