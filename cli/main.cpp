// korvane-cli: Korvane's searches without a window.
#include <cstring>
#include <iostream>

#include "cli/EngineCommand.h"
#include "cli/FunctionCommands.h"
#include "cli/IndexCommand.h"
#include "cli/ReplaceCommand.h"
#include "cli/SearchCommand.h"

namespace {

// One subcommand. The name must equal argv[1] exactly, and run gets only the words after the name,
// e.g. "korvane-cli search DIR -r" calls run(2, {"DIR", "-r"}).
struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
};

// Searched in order with strcmp, so the first entry with a matching name wins.
constexpr Command kCommands[] = {
    {"engine", RunEngineCommand},
    {"functions", RunFunctionsCommand},
    {"istext", RunIsTextCommand},
    {"index", RunIndexCommand},
    {"replace", RunReplaceCommand},
    {"search", RunSearchCommand},
    {"structure", RunStructureCommand},
    {"version", RunVersionCommand},
};

constexpr const char kUsage[] =
    "usage: korvane-cli <command> [arguments]\n"
    "       korvane-cli --help | --version\n"
    "commands:\n"
    "  engine    run the search engine on one file (diagnostics)\n"
    "  functions list the function definitions of C/C++, Java or VB sources\n"
    "  search    search the text files of a folder for keywords\n"
    "  replace   replace strings in the text files of a folder\n"
    "  structure build the call structure (who calls whom) of such sources\n"
    "  istext    tell whether a file is text (0), binary (1) or unknown (2)\n"
    "  version   print the program version (and the engine's)\n"
    "  index     build or update the search index of a folder; --status, --drop\n"
    "search, functions, structure, replace and index explain their options with --help\n";

// Misuse prints the help to stderr and exits with 2; --help prints it to stdout and exits with 0.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::cout << kUsage;
    return 0;
  }
  // --version takes the version command's path with the same shifted arguments as "korvane-cli
  // version".
  if (std::strcmp(argv[1], "--version") == 0) return RunVersionCommand(argc - 2, argv + 2);
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
  // Any other first word is refused with its name, then the usage text and exit code 2.
  std::cerr << "korvane-cli: unknown command '" << argv[1] << "'\n";
  return Usage();
}
