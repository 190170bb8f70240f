/*
 * Runs the search subcommand. It parses the command line into a folder, listing settings and
 * keyword conditions, and each condition carries the keyword options in force when it was read.
 * These fill a CKeyListDoc that is handed to RunWithProgress. The results take one of three paths:
 * plain FILE:LINE rows streamed as files finish, other views (context, color, JSON, counts, file
 * names) through HitViewPrinter, or a saved list with -o. The exit status follows grep: first 2
 * for errors or files not searched, then 130 when stopped, then 0 or 1 by whether anything was
 * found.
 */
#include "cli/SearchCommand.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "cli/CommandSupport.h"
#include "cli/HitViewPrinter.h"
#include "engine/match/RegexPattern.h"
#include "model/CKeyListDoc.h"
#include "model/ConditionSetCsv.h"
#include "model/FileKind.h"
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"
#include "search/CommandKind.h"

namespace {

// The %s is where WithListingOptions puts the text of the listing options shared with other
// commands.
constexpr const char kUsage[] =
    "usage: korvane-cli search FOLDER [-r] [-m MASKS] [-x MASKS] [-k text|c|vb|java]\n"
    "                          [--conditions FILE.csv] [--encoding E] [KEYWORD-OPTIONS] KEYWORD...\n"
    "                          [-o OUT] [--threads N] [--null] [--ignore-files] [--no-hidden]\n"
    "                          [--max-filesize SIZE] [--no-index | --trust-folders]\n"
    "  -r               search subfolders too\n"
    "  -m MASKS         file masks separated by ';' (default *.*)\n"
    "%s"
    "  -k KIND          file kind: text (default), c, vb or java\n"
    "  --conditions F   read the conditions from a condition-set CSV file\n"
    "  --encoding E     read every file as E: auto (default: each file's own,\n"
    "                   by its byte-order mark or valid UTF-8, else CP932), cp932,\n"
    "                   utf-8, utf-16le or utf-16be\n"
    "  -o OUT           save the result list: OUT.csv as CSV, any other name as .kls\n"
    "  --threads N      files searched at once (default: one per core); the\n"
    "                   output is the same for any N\n"
    "  --no-index       read every file even when the folder has an index\n"
    "                   (korvane-cli index); with one, only the files it cannot\n"
    "                   rule out are read, with the same output\n"
    "  --trust-folders  with the index, take a folder whose status is unchanged\n"
    "                   since indexing as holding the same files, and ask only\n"
    "                   the files the index cannot rule out for their status:\n"
    "                   much faster on large trees, but a file rewritten in\n"
    "                   place (not renamed) since indexing may be missed\n"
    "  --null           end each file name in the listing with a NUL byte instead\n"
    "                   of ':' (for names holding ':' or a line feed)\n"
    "keyword options apply to every keyword that follows them:\n"
    "  -i ignore case   -w whole words   -z ignore full/half width\n"
    "  -c skip comments -g wildcards (* and ?)   -n N report word N (0 found, 1 next,\n"
    "  2 previous, 3 after the next, 4 before the previous)   -0 back to no options\n"
    "  -E, --regex      regular expressions (PCRE2; a line at a time, on the\n"
    "                   text as UTF-8); not with -z, and -g has no effect\n"
    "  -e KEYWORD       a keyword that starts with '-'\n"
    "without -o, one line per hit in UTF-8: FILE:LINE:CLASS:FUNCTION:TEXT\n"
    "views of the same hits (without -o; saved lists do not change):\n"
    "  -A N, -B N, -C N the N lines after, before, or around each hit's line too\n"
    "                   (FILE-LINE-TEXT, groups apart separated by --)\n"
    "  --color WHEN     highlight hits, names and line numbers: auto (default: on\n"
    "                   a terminal), always or never\n"
    "  --json           one JSON object per line and hit: type \"match\", path,\n"
    "                   line, keyword (index), class, function, word, columns\n"
    "                   {bytes, chars: of the hit in text (UTF-8), cp932: in the\n"
    "                   line's CP932 form; each [start, end)}, text (the line);\n"
    "                   with -A/-B/-C also type \"context\" objects\n"
    "  --count          FILE:HITS for each file with hits\n"
    "  -l, --files-with-matches  the names of the files with hits\n"
    "exit status: 0 something found, 1 nothing found, 2 error (also when a file\n"
    "could not be searched: its name has no Shift-JIS form or it cannot be read),\n"
    "130 stopped by Ctrl+C (what was found is kept)\n";

// Both --help and the usage shown after an error go through here, so the listing options text is
// filled in either way.
void PrintUsage(std::ostream& out) {
  out << WithListingOptions(kUsage);
}

int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "korvane-cli search: " << problem << "\n";
  PrintUsage(std::cerr);
  return 2;
}

// The option flags as integers, copied one to one into the CSearchCond fields of each keyword;
// outputWord holds the -n choice from 0 to 4.
struct KeywordOptions {
  std::int32_t ignoreCase = 0, wholeWord = 0, ignoreWidth = 0, skipComments = 0, wildcard = 0, regex = 0;
  std::int32_t outputWord = 0;
};

// Why a regular-expression keyword cannot be taken, or "".
std::string RegexKeywordProblem(const std::string& cp932, bool ignoreCase, bool ignoreWidth) {
  // Messages show the keyword in UTF-8, while the compile is done on its CP932 form.
  const std::string shown = platform::CodePage::ToUtf8(cp932);
  // -z is refused before any compile is tried; ignore case is passed on to the compile.
  if (ignoreWidth)
    return "-z (full/half width) cannot apply to the regular expression '" + shown + "'; give -0 or leave out -z";
  RegexPattern pattern;
  std::string message;
  std::uint32_t offset = 0;
  // Compiled here only as a check, so a bad expression ends the command before any file is read;
  // message and offset come from the failed compile.
  if (pattern.Compile(cp932, ignoreCase, &message, &offset)) return "";
  return "the regular expression '" + shown + "' does not compile: " + message + " at character " +
         std::to_string(offset);
}

}  // namespace

int RunSearchCommand(int argc, char** argv) {
  std::string folder, masks = "*.*", conditionsFile, output;
  // The index is used unless --no-index is given; trustFolders matters only when the index is
  // used.
  bool subFolders = false, null = false, useIndex = true, trustFolders = false;
  // Zero leaves the number of threads to RunWithProgress.
  unsigned threads = 0;
  int kind = kFileKindText;
  KeywordOptions opts;
  // Collected in command-line order and later moved in after any conditions read from
  // --conditions.
  std::vector<std::unique_ptr<CSearchCond>> keywords;
  bool onlyKeywords = false;
  platform::EncodingChoice encoding = platform::EncodingChoice::Auto;
  ListingOptions listing;
  HitViewOptions view;
  std::string color = "auto";

  std::string keywordProblem;
  // Turns one UTF-8 keyword into a condition with the current options. It fails and leaves the
  // reason in keywordProblem when the keyword is empty, has no Shift-JIS form, or is a regular
  // expression that cannot be taken.
  auto addKeyword = [&](const std::string& utf8) -> bool {
    bool complete = true;
    auto cond = std::make_unique<CSearchCond>();
    cond->m_strKeyword = platform::CodePage::FromUtf8(utf8, &complete);
    if (!complete || cond->m_strKeyword.empty()) {
      keywordProblem = "the keyword '" + utf8 + "' is empty or has no Shift-JIS form";
      return false;
    }
    if (opts.regex) {
      keywordProblem = RegexKeywordProblem(cond->m_strKeyword, opts.ignoreCase, opts.ignoreWidth);
      if (!keywordProblem.empty()) return false;
    }
    cond->m_nRegex = opts.regex;
    cond->m_nIgnoreCase = opts.ignoreCase;
    cond->m_nWholeWord = opts.wholeWord;
    cond->m_nIgnoreWidth = opts.ignoreWidth;
    cond->m_nSkipComments = opts.skipComments;
    cond->m_nWildcard = opts.wildcard;
    cond->m_nOutputWord = opts.outputWord;
    keywords.push_back(std::move(cond));
    return true;
  };

  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    // Non-options, and after -- every argument, are positional: the first is the folder, the rest
    // are keywords. After -- no folder is taken, so in search -- src foo both src and foo become
    // keywords and the command stops with no folder given.
    if (onlyKeywords || a.empty() || a[0] != '-' || a == "-") {
      if (folder.empty() && !onlyKeywords) {
        folder = a;
      } else if (!addKeyword(a)) {
        return Usage(keywordProblem);
      }
      continue;
    }
    std::string problem;
    // The shared listing options are tried before every option below; a nonzero result means the
    // argument was taken, and a negative one means problem says why it was not.
    if (int taken = ParseListingOption(argc, argv, i, listing, problem)) {
      if (taken < 0) return Usage(problem);
      continue;
    }
    if (a == "--") {
      onlyKeywords = true;
    } else if (a == "--help" || a == "-h") {
      PrintUsage(std::cout);
      return 0;
    } else if (a == "-r") {
      subFolders = true;
    } else if (a == "--null") {
      null = true;
    } else if (a == "--no-index") {
      useIndex = false;
    } else if (a == "--trust-folders") {
      trustFolders = true;
    } else if (a == "-m" || a == "-k" || a == "-o" || a == "-n" || a == "-e" || a == "--conditions" ||
               a == "--encoding" || a == "--threads") {
      const char* v = value();
      if (!v) return Usage("'" + a + "' needs a value");
      std::string s = v;
      if (a == "-m") {
        masks = s;
      } else if (a == "-o") {
        output = s;
      } else if (a == "--conditions") {
        conditionsFile = s;
      } else if (a == "--encoding") {
        if (!platform::TextEncoding::ParseChoice(s, &encoding)) return Usage("unknown encoding '" + s + "'");
      } else if (a == "--threads") {
        if (!ParseThreads(s, &threads)) return Usage("--threads takes a number from 1 on");
      } else if (a == "-e") {
        // The folder must come first, since otherwise the next bare argument after -e would be
        // taken as the folder rather than as a keyword.
        if (folder.empty()) return Usage("give the folder before the keywords");
        if (!addKeyword(s)) return Usage(keywordProblem);
      } else if (a == "-n") {
        // A single digit from 0 to 4; like the other options it applies to the keywords that
        // follow.
        if (s.size() != 1 || s[0] < '0' || s[0] > '4') return Usage("-n takes 0 to 4");
        opts.outputWord = s[0] - '0';
      } else {
        // -k is the only option left in this group.
        kind = FileKindFromName(s);
        if (kind < 0) return Usage("unknown file kind '" + s + "'");
      }
    } else if (a == "--regex") {
      opts.regex = 1;
    } else if (a == "--json") {
      // Each of --json, --count and -l sets the one mode, so the last one given wins.
      view.mode = HitViewOptions::Mode::kJson;
    } else if (a == "--count") {
      view.mode = HitViewOptions::Mode::kCount;
    } else if (a == "-l" || a == "--files-with-matches") {
      view.mode = HitViewOptions::Mode::kFiles;
    } else if (a == "-A" || a == "-B" || a == "-C" || a == "--color") {
      const char* v = value();
      if (!v) return Usage("'" + a + "' needs a value");
      const std::string s = v;
      if (a == "--color") {
        if (s != "auto" && s != "always" && s != "never") return Usage("--color takes auto, always or never");
        color = s;
      } else {
        unsigned n = 0;
        // ParseThreads takes only numbers from 1 on, so 0 is let through by its spelling and
        // leaves n at 0.
        if (!ParseThreads(s, &n) && s != "0") return Usage(a + " takes a number of lines");
        // -A sets only the after count, -B only the before count, -C both: -C 2 gives two lines on
        // each side, and a later -A 5 then changes only the after count.
        if (a != "-A") view.before = n;
        if (a != "-B") view.after = n;
      }
    } else if (a.size() >= 2 && a[1] != '-' && a.find_first_not_of("iwzcgE0", 1) == std::string::npos) {
      for (char c : a.substr(1)) {
        switch (c) {
          case 'i': opts.ignoreCase = 1; break;
          case 'w': opts.wholeWord = 1; break;
          case 'z': opts.ignoreWidth = 1; break;
          case 'c': opts.skipComments = 1; break;
          case 'g': opts.wildcard = 1; break;
          case 'E': opts.regex = 1; break;
          case '0': opts = KeywordOptions{}; break;
        }
      }
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }
  if (folder.empty()) return Usage("no folder given");

  // Errors, and files that could not be searched, make the exit status 2, as
  // grep's: 1 must mean that everything was searched and nothing found.
  MessageWatch messages;
  CKeyListDoc doc;
  doc.OnNewDocument();
  if (!SetSearchFolder(doc, folder, "search")) return 2;
  bool complete = true;
  doc.m_strFileMask = platform::CodePage::FromUtf8(masks, &complete);
  if (!complete) return Usage("the masks have no Shift-JIS form");
  doc.m_bSubFolders = subFolders ? 1 : 0;
  doc.m_nFileKind = kind;
  doc.m_encoding = encoding;
  doc.m_listing = listing;
  // Conditions from the CSV file go into the document first, so they come before the command-line
  // keywords; a read failure ends with 2 and prints no usage.
  if (!conditionsFile.empty() && !ReadConditionSet(conditionsFile, doc.m_conditions)) return 2;
  for (auto& k : keywords) doc.m_conditions.push_back(std::move(k));
  // Keywords may come from the CSV alone, so the check is made only after both sources are in.
  if (doc.m_conditions.empty()) return Usage("no keyword given");

  // With auto, color is on only when stdout is a terminal and the view is not JSON; always turns
  // it on even for JSON.
  view.color = color == "always" || (color == "auto" && ::isatty(STDOUT_FILENO) && view.mode != HitViewOptions::Mode::kJson);
  view.null = null;
  view.encoding = encoding;
  // Rows with no color and no context lines need no per-hit formatting, so they go through the
  // simpler streaming printer.
  const bool plainRows = view.mode == HitViewOptions::Mode::kRows && !view.color && view.before == 0 && view.after == 0;
  // The check is on the word given, not on view.color, so -o with auto color on a terminal passes
  // while -o with always is refused.
  if (!output.empty() && (view.mode != HitViewOptions::Mode::kRows || view.before > 0 || view.after > 0 || color == "always"))
    return Usage("-o saves the list; the listing's views (-A/-B/-C, --color, --json, --count, -l) go without it");
  // The listing streams: each file's rows as soon as every earlier file is done.
  if (output.empty() && plainRows) {
    // Each row is the file name, then ':' or a NUL byte as --null chooses, then
    // LINE:CLASS:FUNCTION:TEXT.
    PrintRows print([null](const CSearchResult& r) {
      return r.m_strFile + FileNameEnd(null) + r.m_strLine + ":" + r.m_strClass + ":" + r.m_strFunction + ":" +
             r.m_strText;
    });
    const RunOutcome run = RunWithProgress(kCommandKeywordSearch, doc, "search", threads, &print, useIndex, trustFolders);
    // The exit checks run in this order: a shown error or a file not searched gives 2 even with
    // hits, then a stop gives kExitStopped, and only then does the count of hits decide between 0
    // and 1.
    if (messages.ErrorShown() || run.notSearched) return 2;
    if (run.stopped) return kExitStopped;
    return print.Count() > 0 ? 0 : 1;
  }
  if (output.empty()) {
    HitViewPrinter print(view);
    const RunOutcome run = RunWithProgress(kCommandKeywordSearch, doc, "search", threads, &print, useIndex, trustFolders);
    // Ends the view's output before the exit checks, so it is written also when the run was
    // stopped or had errors.
    print.Finish();
    if (messages.ErrorShown() || run.notSearched) return 2;
    if (run.stopped) return kExitStopped;
    return print.Count() > 0 ? 0 : 1;
  }
  // With no printer the hits stay in the document, which is then saved whole.
  const RunOutcome run = RunWithProgress(kCommandKeywordSearch, doc, "search", threads, nullptr, useIndex, trustFolders);
  const CResultRows& rows = doc.Rows();
  // A name ending in .csv, in any case, is written as CSV; any other name is saved in the
  // document's own format.
  bool saved = EndsWithNoCase(output, ".csv") ? doc.WriteCsv(output) : doc.OnSaveDocument(output);
  // Saving comes before the stop check, so after Ctrl+C what was found is still saved; a failed
  // save gives 2.
  if (!saved) return 2;
  if (messages.ErrorShown() || run.notSearched) return 2;
  if (run.stopped) return kExitStopped;
  return rows.GetCount() > 0 ? 0 : 1;
}
