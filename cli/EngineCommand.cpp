/*
 * Implements three korvane-cli subcommands that call the search engine's C entry points directly.
 * RunEngineCommand collects the mode and the keyword and option lists, either from repeated flags
 * or from files. It then runs one step-wise find over a single line through FindFrom, or searches
 * a file or a text into a temporary output file that TempGuard removes on return, echoing that
 * file when the mode asks for it. Each engine call's result code goes to stderr as a result line;
 * argument problems go through Usage and return 2. RunIsTextCommand and RunVersionCommand print
 * IsTextFile's answer and the version numbers.
 */
#include "cli/EngineCommand.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/api/ZorbFind.h"
#include "engine/api/ZorbSearch.h"
#include "platform/TempFile.h"

namespace {

constexpr const char kEngineUsage[] =
    "usage: korvane-cli engine --mode MODE [--keyword K]... [--option O]...\n"
    "                          [--keywords-file F] [--options-file F] [--path-delims]\n"
    "                          (--file PATH | --text-file PATH)\n"
    "       korvane-cli engine ... --text-file PATH --find-from COLUMN\n"
    "  --find-from C    the step-wise find of multi-replace: the file holds one line\n"
    "                   (a line end after it is dropped);\n"
    "                   prints hits=<n> start=<s> end=<e> index=<i> for the first hit\n"
    "                   at or behind byte column C (end inclusive)\n";

// nullopt only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Status 2 marks a usage problem, apart from an engine failure, which returns 1.
int Usage(const std::string& problem) {
  std::cerr << "korvane-cli engine: " << problem << "\n" << kEngineUsage;
  return 2;
}

// Removes the temporary output file however the command ends.
struct TempGuard {
  std::string path;
  ~TempGuard() {
    // An empty path means Create failed, so nothing is removed; the destructor also runs on the
    // Usage return for an unreadable text file.
    if (!path.empty()) ::unlink(path.c_str());
  }
};

// One step of the multi-replace walk over the line: prepare, find, release.
int FindFrom(const std::string& line, int column, const std::string& mode, const std::string& keywords,
             const std::string& options, const char* delimiters) {
  // Release is called whatever Prepare returned, so a failed prepare is still released.
  int rc = ZorbFindPrepare(mode.c_str(), keywords.c_str(), options.c_str(), delimiters);
  int hits = 0, start = 0, end = 0, index = 0;
  if (rc == kZorbOk) rc = ZorbFindNext(line.c_str(), column, &hits, &start, &end, &index);
  ZorbFindRelease();
  if (rc == kZorbOk)
    std::cout << "hits=" << hits << " start=" << start << " end=" << end << " index=" << index << "\n";
  // stdout gets the hit line only on success; stderr always gets the result line, with hits 0 for
  // any nonzero code.
  std::cerr << "result=" << rc << " hits=" << (rc == 0 ? hits : 0) << "\n";
  return rc == 0 ? 0 : 1;
}

}  // namespace

int RunEngineCommand(int argc, char** argv) {
  std::string mode;
  std::string keywords, options;
  bool keywordArgs = false, optionArgs = false;
  std::optional<std::string> keywordsFile, optionsFile, file, textFile;
  bool pathDelims = false;
  std::optional<std::string> findFrom;

  // argv holds only this command's arguments, so index 0 is already an option.
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    // Advancing i here keeps the loop from reading the value as a flag; name is unused.
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)name;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (a == "--path-delims") {
      pathDelims = true;
      continue;
    }
    // Every accepted argument except --path-delims takes a value.
    if (a != "--mode" && a != "--keyword" && a != "--option" && a != "--keywords-file" &&
        a != "--options-file" && a != "--file" && a != "--text-file" && a != "--find-from")
      return Usage("unknown argument '" + a + "'");
    v = value(a.c_str());
    if (!v) return Usage("'" + a + "' needs a value");
    // A repeated --mode, --file, --text-file or --find-from overwrites the earlier one.
    if (a == "--mode") {
      mode = *v;
    } else if (a == "--keyword") {
      // Repeated keywords join one per line: "--keyword a --keyword b" gives "a\nb".
      if (keywordArgs) keywords += '\n';
      keywords += *v;
      keywordArgs = true;
    } else if (a == "--option") {
      if (optionArgs) options += '\n';
      options += *v;
      optionArgs = true;
    } else if (a == "--keywords-file") {
      keywordsFile = v;
    } else if (a == "--options-file") {
      optionsFile = v;
    } else if (a == "--file") {
      file = v;
    } else if (a == "--find-from") {
      findFrom = v;
    } else {
      textFile = v;
    }
  }
  // Rejects both given as well as neither.
  if (file.has_value() == textFile.has_value()) return Usage("give exactly one of --file and --text-file");
  if (keywordsFile && keywordArgs) return Usage("--keyword and --keywords-file exclude each other");
  if (optionsFile && optionArgs) return Usage("--option and --options-file exclude each other");
  if (keywordsFile) {
    auto bytes = ReadBytes(*keywordsFile);
    if (!bytes) return Usage("cannot read " + *keywordsFile);
    keywords = *bytes;
  }
  if (optionsFile) {
    auto bytes = ReadBytes(*optionsFile);
    if (!bytes) return Usage("cannot read " + *optionsFile);
    options = *bytes;
  }

  const char* delimiters = pathDelims ? kPathDelimiters : kGeneralDelimiters;
  if (findFrom) {
    if (!textFile) return Usage("--find-from needs --text-file");
    // Nine digits at most keep stoi within int: 999,999,999 is below 2,147,483,647.
    if (findFrom->empty() || findFrom->size() > 9 || findFrom->find_first_not_of("0123456789") != std::string::npos)
      return Usage("--find-from takes a byte column from 0 on");
    auto line = ReadBytes(*textFile);
    if (!line) return Usage("cannot read " + *textFile);
    // A line end after the line (as echo writes it) is not part of it.
    if (!line->empty() && line->back() == '\n') line->pop_back();
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return FindFrom(*line, std::stoi(*findFrom), mode, keywords, options, delimiters);
  }

  TempGuard output{platform::TempFile::Create("BMS")};
  if (output.path.empty()) {
    std::cerr << "korvane-cli engine: cannot create a temporary file\n";
    return 2;
  }
  std::uint32_t hits = 0;
  int rc;
  if (file) {
    rc = ZorbSearchFile(file->c_str(), mode.c_str(), keywords.c_str(), options.c_str(),
                        output.path.c_str(), delimiters, &hits);
  } else {
    auto text = ReadBytes(*textFile);
    if (!text) return Usage("cannot read " + *textFile);
    rc = ZorbSearchText(text->c_str(), mode.c_str(), keywords.c_str(), options.c_str(),
                        output.path.c_str(), delimiters, &hits);
  }
  // Only a mode of three or more characters whose third is '1' echoes the output file; an
  // unreadable output file prints nothing.
  if (mode.size() >= 3 && mode[2] == '1') {
    if (auto bytes = ReadBytes(output.path)) {
      std::fwrite(bytes->data(), 1, bytes->size(), stdout);
      std::fflush(stdout);
    }
  }
  // As in FindFrom, hits reads 0 unless rc is 0, and any nonzero code exits 1.
  std::cerr << "result=" << rc << " hits=" << (rc == 0 ? hits : 0) << "\n";
  return rc == 0 ? 0 : 1;
}

int RunIsTextCommand(int argc, char** argv) {
  if (argc != 1) {
    std::cerr << "usage: korvane-cli istext PATH\n";
    return 2;
  }
  // argv[0] is the path itself, since the arguments start after the command name.
  std::cout << IsTextFile(argv[0]) << "\n";
  return 0;
}

int RunVersionCommand(int argc, char**) {
  if (argc != 0) {
    std::cerr << "usage: korvane-cli version\n";
    return 2;
  }
  int major = 0, minor = 0, revision = 0;
  // major, minor and revision start at 0, so they print as 0 for any part ZorbGetVersion leaves
  // unset.
  ZorbGetVersion(&major, &minor, &revision);
  std::cout << KORVANE_VERSION << "\nengine " << major << "." << minor << "." << revision << "\n";
  return 0;
}
