#pragma once
// Diagnostic subcommands that call the engine directly.

// korvane-cli engine --mode MODE [--keyword K]... [--option O]... [--keywords-file F]
//   [--options-file F] [--path-delims] (--file PATH | --text-file PATH [--find-from COLUMN])
int RunEngineCommand(int argc, char** argv);
// korvane-cli istext PATH
int RunIsTextCommand(int argc, char** argv);
// korvane-cli version
int RunVersionCommand(int argc, char** argv);
