/*
 * Runs the replace subcommand. It parses the command line into find/replacement rules, and each
 * rule carries the pair options in force when its --pair was read. It then lists the files the way
 * the search subcommand does and passes each file's bytes through one prepared LineReplacer. A
 * file with replacements is either printed as a unified diff (--dry-run) or written to its
 * destination, in place or under --into. A failure on one file is reported on stderr and the loop
 * moves on; any failure makes the exit status 2, otherwise it is 0 when something was replaced and
 * 1 when nothing was.
 */
#include "cli/ReplaceCommand.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cli/CommandSupport.h"
#include "cli/TerminalProgress.h"
#include "model/UnifiedDiff.h"
#include "engine/ResultCode.h"
#include "framework/WholeFile.h"
#include "model/CKeyListDoc.h"
#include "model/CSearchCond.h"
#include "model/FileKind.h"
#include "model/LineReplacer.h"
#include "platform/CodePage.h"
#include "platform/PathNames.h"
#include "platform/TextEncoding.h"
#include "search/CCommandThread.h"
#include "search/CommandKind.h"

namespace {

// Printed unchanged, for --help on stdout and after every argument problem on stderr; it holds no
// placeholder, so unlike the search text it does not go through WithListingOptions.
constexpr const char kUsage[] =
    "usage: korvane-cli replace FOLDER [-r] [-m MASKS] [-x MASKS] [-k text|c|vb|java] [--encoding E]\n"
    "                           [--ignore-files] [--no-hidden] [--max-filesize SIZE]\n"
    "                           [OPTIONS] --pair FIND REPLACEMENT [[OPTIONS] --pair ...]\n"
    "                           [--dry-run] [--into DIR]\n"
    "  -r, -m, -x, -k, --encoding, --ignore-files, --no-hidden, --max-filesize\n"
    "                   the files as `korvane-cli search` lists and reads them\n"
    "                   (the kind is taken for the same command line; every file is\n"
    "                   replaced in as plain text, as the window does)\n"
    "  --pair F R       replace every occurrence of F by R; pairs are tried together,\n"
    "                   line by line: the match that ends first wins, on the same\n"
    "                   character the earlier pair; the search goes on behind the\n"
    "                   inserted text, so R may contain F\n"
    "  --dry-run        write nothing; print a unified diff (UTF-8) of the changes\n"
    "  --into DIR       write the changed files into DIR, each at its path relative\n"
    "                   to FOLDER (folders made as needed; a new file gets the\n"
    "                   source's permissions); default: in place\n"
    "options apply to every pair that follows them; by default whole words only,\n"
    "case-sensitive (as the window's multi-replace):\n"
    "  -i ignore case   -w whole words   -z ignore full/half width   -g wildcards (* and ?)\n"
    "  -0 back to no options (so -0 alone replaces inside words too)\n"
    "Each file keeps its encoding, its line ends and every byte outside the replaced\n"
    "text; it is written beside its destination and then renamed into place. A\n"
    "UTF-8 or UTF-16 file is left as it is when a replacement going into it holds a\n"
    "byte that is no character there (a byte given as U+F700+byte).\n"
    "exit status: 0 something replaced, 1 nothing found, 2 error (the other files are\n"
    "still done)\n";

// Reports the problem, if one is given, then the usage, and returns 2 so that a caller can return
// it directly as the exit status.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "korvane-cli replace: " << problem << "\n";
  std::cerr << kUsage;
  return 2;
}

// The options of the pairs that follow: a condition's own flags, so the
// engine's option string has one maker. Whole words by default, as the window.
CSearchCond DefaultPairOptions() {
  CSearchCond c;
  c.m_nWholeWord = 1;
  return c;
}

// The file as text in UTF-8 for the diff (bytes that do not decode stay as they are).
std::string AsUtf8(const std::string& bytes, platform::FileEncoding encoding) {
  using platform::TextEncoding;
  // The old and the new bytes both go through this same decode and encode, so the diff compares
  // text in one encoding whatever the file's own encoding is.
  return TextEncoding::Encode(TextEncoding::Decode(bytes, encoding), {platform::Encoding::Utf8, false});
}

// The name --encoding takes for a file's encoding.
const char* EncodingName(platform::Encoding encoding) {
  using platform::Encoding;
  using platform::EncodingChoice;
  // Maps the encoding found for the file to its --encoding spelling for the refusal message; an
  // encoding outside the four cases gives an empty name.
  switch (encoding) {
    case Encoding::Cp932: return platform::TextEncoding::ChoiceName(EncodingChoice::Cp932);
    case Encoding::Utf8: return platform::TextEncoding::ChoiceName(EncodingChoice::Utf8);
    case Encoding::Utf16Le: return platform::TextEncoding::ChoiceName(EncodingChoice::Utf16Le);
    case Encoding::Utf16Be: return platform::TextEncoding::ChoiceName(EncodingChoice::Utf16Be);
  }
  return "";
}

// Where a changed file goes: itself, or its place under the --into folder.
std::string Destination(const std::string& path, const std::string& folder, const std::string& into) {
  // Without --into the file is rewritten in place. Otherwise the folder prefix is cut from path,
  // which is taken to begin with it, and leading slashes are dropped: folder /src, path
  // /src/a/b.txt and into /out give relative a/b.txt and then /out/a/b.txt.
  if (into.empty()) return path;
  std::string relative = path.substr(folder.size());
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return (std::filesystem::path(into) / relative).string();
}

}  // namespace

int RunReplaceCommand(int argc, char** argv) {
  std::string folder, masks = "*.*", into;
  bool subFolders = false, dryRun = false;
  platform::EncodingChoice encoding = platform::EncodingChoice::Auto;
  // The running option set; each --pair copies it when read, so options given later never change
  // the pairs before them.
  CSearchCond opts = DefaultPairOptions();
  std::vector<ReplaceRule> rules;
  ListingOptions listing;
  // Filled in the same order as rules, so outcome.refusedRule can index it and quote the
  // replacement as typed in UTF-8 rather than in its Shift-JIS form.
  std::vector<std::string> replacementArgs;  // as given, for messages

  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // Consumes the next argument and advances i, or gives nullptr with i unchanged when no
    // argument is left.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    // A bare argument, or a lone '-', is the folder; only one is allowed, since find and
    // replacement strings come only through --pair.
    if (a.empty() || a[0] != '-' || a == "-") {
      if (!folder.empty()) return Usage("unexpected argument '" + a + "' (give pairs with --pair)");
      folder = a;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "-r") {
      subFolders = true;
    } else if (std::string problem; int taken = ParseListingOption(argc, argv, i, listing, problem)) {
      if (taken < 0) return Usage(problem);
    } else if (a == "--dry-run") {
      dryRun = true;
    } else if (a == "--pair") {
      const char* find = value();
      // Both values are taken even when the first is missing; the check that follows rejects the
      // pair if either one is absent.
      const char* replacement = value();
      if (!find || !replacement) return Usage("--pair needs a search string and a replacement");
      ReplaceRule rule;
      bool findComplete = true, replacementComplete = true;
      // Both strings are turned into Shift-JIS; a character with no Shift-JIS form clears the
      // flag, and the pair is then refused.
      rule.find = platform::CodePage::FromUtf8(find, &findComplete);
      rule.replacement = platform::CodePage::FromUtf8(replacement, &replacementComplete);
      if (!findComplete || !replacementComplete)
        return Usage(std::string("the pair '") + find + "' '" + replacement + "' has no Shift-JIS form");
      // The rules that follow: the find string must be non-empty, neither string may span lines,
      // since replacement goes a line at a time, and the find string may hold no NUL.
      if (rule.find.empty()) return Usage("a search string is empty");
      if (rule.find.find_first_of("\r\n") != std::string::npos ||
          rule.replacement.find_first_of("\r\n") != std::string::npos)
        return Usage("search strings and replacements are single lines");
      if (rule.find.find('\0') != std::string::npos) return Usage("a search string holds a NUL byte");
      // The options travel as the option string the condition builds itself.
      rule.options = opts.GetOptionString();
      rules.push_back(std::move(rule));
      replacementArgs.push_back(replacement);
    } else if (a == "-m" || a == "-k" || a == "--encoding" || a == "--into") {
      const char* v = value();
      if (!v) return Usage("'" + a + "' needs a value");
      const std::string s = v;
      if (a == "-m") {
        masks = s;
      } else if (a == "-k") {
        // -k is only checked for a known kind; its value is not kept, since every file is replaced
        // in as plain text.
        if (FileKindFromName(s) < 0) return Usage("unknown file kind '" + s + "'");
      } else if (a == "--encoding") {
        if (!platform::TextEncoding::ParseChoice(s, &encoding)) return Usage("unknown encoding '" + s + "'");
      } else {
        if (s.empty()) return Usage("--into needs a folder");
        into = s;
      }
    } else if (a.size() >= 2 && a[1] != '-' && a.find_first_not_of("iwzg0", 1) == std::string::npos) {
      for (char c : a.substr(1)) {
        switch (c) {
          case 'i': opts.m_nIgnoreCase = 1; break;
          case 'w': opts.m_nWholeWord = 1; break;
          case 'z': opts.m_nIgnoreWidth = 1; break;
          case 'g': opts.m_nWildcard = 1; break;
          // Resets to a bare condition, not to DefaultPairOptions, so whole words are off from
          // here on.
          case '0': opts = CSearchCond(); break;
        }
      }
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }
  if (folder.empty()) return Usage("no folder given");
  if (rules.empty()) return Usage("no --pair given");

  LineReplacer replacer;
  // All rules are prepared once, before the listing, so a search string the engine cannot take
  // stops the command before any file is read or written.
  if (int rc = replacer.Prepare(rules)) {
    std::cerr << "korvane-cli replace: the search strings cannot be searched (" << ZorbResultName(rc) << ")\n";
    return 2;
  }

  // The listing of `search`: the same folder, masks, subfolders and text test.
  CKeyListDoc doc;
  doc.OnNewDocument();
  // On failure the command ends with 2 and prints no usage.
  if (!SetSearchFolder(doc, folder, "replace")) return 2;
  bool complete = true;
  doc.m_strFileMask = platform::CodePage::FromUtf8(masks, &complete);
  if (!complete) return Usage("the masks have no Shift-JIS form");
  doc.m_encoding = encoding;
  doc.m_listing = listing;
  TerminalProgress progress(false);
  CCommandThread lister(kCommandKeywordSearch, &doc, &progress);
  const std::vector<std::string> maskList = CCommandThread::SplitMasks(doc.m_strFileMask);
  std::vector<std::string> files;
  // Fills files with the same listing code that search uses, over the folder, subfolder flag and
  // masks set above.
  lister.CollectFiles(doc.m_strFolder, subFolders, maskList, nullptr, files, nullptr, nullptr);

  // Destination cuts this UTF-8 form of the folder from each listed path, so the paths must begin
  // with exactly this string.
  const std::string fsFolder = platform::CodePage::ToUtf8(doc.m_strFolder);
  // Made absolute so that a relative --into folder is resolved once, against the current
  // directory.
  if (!into.empty()) into = platform::PathNames::FullPath(into);

  bool failed = false;
  std::uint64_t changedFiles = 0, occurrences = 0;
  for (const std::string& path : files) {
    std::vector<unsigned char> bytes;
    int error = 0;
    if (!ReadWholeFile(path, bytes, &error)) {
      std::cerr << "korvane-cli replace: cannot read " << path << ": " << std::strerror(error) << "\n";
      failed = true;
      continue;
    }
    LineReplacer::Outcome outcome;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The --encoding choice goes in; outcome.encoding holds the encoding actually used for this
    // file, and both the diff and the refusal message use that one.
    if (int rc = replacer.Replace(text, encoding, outcome)) {
      std::cerr << "korvane-cli replace: cannot replace in " << path << " (" << ZorbResultName(rc) << ")\n";
      failed = true;
      continue;
    }
    // A non-negative refusedRule names the rule whose replacement cannot be encoded into this
    // file; the whole file is then skipped rather than partly changed.
    if (outcome.refusedRule >= 0) {
      std::cerr << "korvane-cli replace: cannot replace in " << path << ": the replacement '"
                << replacementArgs[static_cast<std::size_t>(outcome.refusedRule)]
                << "' holds a byte that is no character in " << EncodingName(outcome.encoding.encoding)
                << "; the file is left as it is\n";
      failed = true;
      continue;
    }
    // A file without any match is neither diffed nor written, and does not count as changed.
    if (outcome.replaced == 0) continue;
    const std::string destination = Destination(path, fsFolder, into);
    // A dry run prints old and new text as UTF-8 under the source and destination names and writes
    // nothing, yet it is counted below the same way as a write.
    if (dryRun) {
      std::cout << UnifiedDiff::Make(path, destination, AsUtf8(std::string(text), outcome.encoding),
                                     AsUtf8(outcome.bytes, outcome.encoding));
    } else {
      std::error_code ec;
      // Makes the parent folders under --into as needed; in place the parent already exists and
      // nothing is made.
      std::filesystem::create_directories(std::filesystem::path(destination).parent_path(), ec);
      const std::vector<unsigned char> out(outcome.bytes.begin(), outcome.bytes.end());
      if (ec) {
        std::cerr << "korvane-cli replace: cannot write " << destination << ": " << ec.message() << "\n";
        failed = true;
        continue;
      }
      // Tested before writing, since afterwards the destination always exists; only a file that
      // did not exist before gets the source's permissions.
      const bool existed = ::access(destination.c_str(), F_OK) == 0;
      if (!WriteWholeFile(destination, out, &error)) {
        std::cerr << "korvane-cli replace: cannot write " << destination << ": " << std::strerror(error) << "\n";
        failed = true;
        continue;
      }
      // A new copy gets the source's permissions (an existing file keeps its own).
      struct stat source {};
      // The mask 07777 copies the permission, setuid, setgid and sticky bits but not the file
      // type. A permissions failure marks the run failed, but the file still counts as changed,
      // since its content was written.
      if (!existed && (::stat(path.c_str(), &source) != 0 || ::chmod(destination.c_str(), source.st_mode & 07777) != 0)) {
        std::cerr << "korvane-cli replace: cannot give " << destination << " the permissions of " << path << ": "
                  << std::strerror(errno) << "\n";
        failed = true;
      }
    }
    ++changedFiles;
    occurrences += outcome.replaced;
  }
  // A listed file that could not be looked at was named on stderr already.
  if (progress.SomethingNotSearched()) failed = true;
  // Flushes the diff output so that it comes before the summary on stderr when both go to one
  // terminal.
  std::cout.flush();
  std::cerr << "korvane-cli replace: " << changedFiles << (changedFiles == 1 ? " file" : " files")
            << (dryRun ? " to change, " : " changed, ") << occurrences
            << (occurrences == 1 ? " occurrence" : " occurrences") << (dryRun ? " to replace" : " replaced")
            << "\n";
  // Any failure outweighs the counts, giving 2 even when other files were replaced; otherwise 0
  // means at least one occurrence was replaced and 1 means none.
  if (failed) return 2;
  return occurrences > 0 ? 0 : 1;
}
