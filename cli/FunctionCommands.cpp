/*
 * Runs the functions and structure subcommands. Both first go through Parse, which fills an
 * Arguments record from argv, and then SetSources, which copies the folder, masks, language,
 * encoding and listing options into a search document. The functions command runs a function
 * search over a CFuncListDoc and either streams one FILE:LINE:CLASS:FUNCTION:LINES:STEPS line per
 * row or saves the list. The structure command builds such a list, or reads a saved one, turns its
 * rows into a whole-word search in a CKeyListDoc, and builds a CFuncTreeDoc from the hits. It then
 * prints an outline or saves a Graphviz file or a tree. Each returns 0 when something was found, 1
 * when nothing was, 2 on error and kExitStopped when stopped.
 */
#include "cli/FunctionCommands.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/CallOutline.h"
#include "cli/CommandSupport.h"
#include "model/CFuncListDoc.h"
#include "model/CallGraphDot.h"
#include "model/CallGraphFile.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"
#include "model/FileKind.h"
#include "model/StructureSearch.h"
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"
#include "search/CommandKind.h"

namespace {

// The %s is left in the text for WithListingOptions, which PrintUsage passes this text through.
constexpr const char kFunctionsUsage[] =
    "usage: korvane-cli functions FOLDER [-k c|java|vb] [-r] [-m MASKS] [-x MASKS] [--encoding E] [-o OUT]\n"
    "                                [--null] [--ignore-files] [--no-hidden] [--max-filesize SIZE]\n"
    "lists the function definitions of the source files in FOLDER\n"
    "  -k LANG    source language: c (C/C++, the default), java or vb\n"
    "  -r         search subfolders too\n"
    "  -m MASKS   file masks separated by ';' (default c: *.c;*.cpp;*.h,\n"
    "             java: *.java;*.h, vb: *.frm;*.bas)\n"
    "%s"
    "  --encoding E  read every file as E: auto (default: each file's own, by its\n"
    "             byte-order mark or valid UTF-8, else CP932), cp932, utf-8,\n"
    "             utf-16le or utf-16be\n"
    "  -o OUT     save the function list: OUT.csv as CSV, any other name as .fls\n"
    "  --threads N  files searched at once (default: one per core); the output\n"
    "             is the same for any N\n"
    "  --null     end each file name in the listing with a NUL byte instead of ':'\n"
    "without -o, one line per function in UTF-8, in the order found:\n"
    "  FILE:LINE:CLASS:FUNCTION:LINES:STEPS\n"
    "  LINE   line of the header's '(' (Visual Basic: of the declaration's first word)\n"
    "  CLASS  C++ qualifier, Java class or VB module; empty when none\n"
    "  LINES  lines from LINE to the end of the body; STEPS  lines of the body holding code\n"
    "exit status: 0 functions found, 1 none found, 2 error (also when a file could\n"
    "not be searched), 130 stopped by Ctrl+C (what was found is kept)\n";

constexpr const char kStructureUsage[] =
    "usage: korvane-cli structure FOLDER [-k c|java|vb] [-r] [-m MASKS] [-x MASKS] [--encoding E]\n"
    "                                [--max-nodes N] [-o OUT] [--ignore-files] [--no-hidden]\n"
    "                                [--max-filesize SIZE]\n"
    "       korvane-cli structure --from LIST [FOLDER [-k ...] [-r] [-m ...]] [--encoding E]\n"
    "                                [--max-nodes N] [-o OUT]\n"
    "finds which listed function calls which: lists the functions of FOLDER as the\n"
    "functions command does (or takes a saved list), searches the sources for their\n"
    "names as whole words outside comments and files each hit inside a listed\n"
    "function as a call\n"
    "  -k, -r, -m, --encoding, -x, --ignore-files, --no-hidden, --max-filesize\n"
    "               as for the functions command (the listing of the sources;\n"
    "               with --from also for the search of the calls)\n"
    "  --from LIST  a saved function list, .fls or CSV; FOLDER, -k, -r and -m only\n"
    "               when the list does not name its sources (a CSV does not)\n"
    "  -o OUT       save the structure: OUT.csv as CSV, OUT.dot as a Graphviz call\n"
    "               graph (one cluster per class), OUT.svg drawn by Graphviz's dot,\n"
    "               any other name as .ftr\n"
    "  --threads N  files searched at once (default: one per core)\n"
    "  --max-nodes N  at most N function lines per class in the outline\n"
    "               (default 10000, 0 for no limit)\n"
    "without -o, each class's call tree in UTF-8, classes in alphabetical order,\n"
    "ｸﾞﾛｰﾊﾞﾙ for code outside any class: the class name, then one line per function,\n"
    "one tab deeper per level; the functions no function of the class calls come\n"
    "first (one tab), each followed by what it calls; a function already on the path\n"
    "above is repeated without its calls\n"
    "exit status: 0 a structure was made, 1 it is empty, 2 error, a file that could\n"
    "not be searched or an outline cut short, 130 stopped by Ctrl+C\n";

void PrintUsage(std::ostream& out, const char* usage) {
  out << WithListingOptions(usage);
}

// Always returns 2, so each caller can end with `return Usage(...)`. An empty problem prints the
// usage alone, with no leading message line.
int Usage(const char* command, const char* usage, const std::string& problem) {
  if (!problem.empty()) std::cerr << "korvane-cli " << command << ": " << problem << "\n";
  PrintUsage(std::cerr, usage);
  return 2;
}

// Any kind other than Visual Basic or Java falls to the C/C++ masks, including the default
// kFileKindCpp.
const char* DefaultMasks(int kind) {
  switch (kind) {
    case kFileKindVisualBasic: return "*.frm;*.bas";
    case kFileKindJava: return "*.java;*.h";
    default: return "*.c;*.cpp;*.h";
  }
}

// sourcesGiven is set by a folder, -r, -k or -m. Parse uses it to refuse those options without a
// FOLDER, and RunStructureCommand uses it to refuse them when a --from list names its own sources.
// threads stays 0 when --threads is not given.
struct Arguments {
  std::string folder, masks, output, from;
  bool subFolders = false, sourcesGiven = false, masksGiven = false, null = false;
  int kind = kFileKindCpp;
  std::size_t maxNodes = 10000;
  platform::EncodingChoice encoding = platform::EncodingChoice::Auto;
  unsigned threads = 0;
  ListingOptions listing;
};

// Status to leave with, or -1 to go on.
int Parse(int argc, char** argv, bool structure, Arguments& args) {
  const char* command = structure ? "structure" : "functions";
  const char* usage = structure ? kStructureUsage : kFunctionsUsage;
  // Every element from index 0 is taken as an argument.
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    // Help ends parsing with status 0 at once, but only if no earlier argument has already failed.
    if (a == "--help" || a == "-h") {
      PrintUsage(std::cout, usage);
      return 0;
    }
    std::string problem;
    // A nonzero result means the shared listing parser took this argument; a negative one means it
    // found a problem, described in problem.
    if (int taken = ParseListingOption(argc, argv, i, args.listing, problem)) {
      if (taken < 0) return Usage(command, usage, problem);
      continue;
    }
    // Any argument not starting with '-', the empty one included, is the folder. For example, "src
    // tests" fails with "one folder only: 'tests'".
    if (a.empty() || a[0] != '-') {
      if (!args.folder.empty()) return Usage(command, usage, "one folder only: '" + a + "'");
      args.folder = a;
      args.sourcesGiven = true;
      continue;
    }
    if (a == "-r") {
      args.subFolders = true;
      args.sourcesGiven = true;
      continue;
    }
    // For structure, --null is not matched here and falls through to be reported as an unknown
    // option.
    if (a == "--null" && !structure) {
      args.null = true;
      continue;
    }
    // --from and --max-nodes take values only for structure; for functions they fail as unknown
    // options.
    const bool takesValue = a == "-k" || a == "-m" || a == "-o" || a == "--threads" || a == "--encoding" ||
                            (structure && (a == "--from" || a == "--max-nodes"));
    if (!takesValue) return Usage(command, usage, "unknown option '" + a + "'");
    // The option is the last argument, so there is nothing to take as its value.
    if (i + 1 >= argc) return Usage(command, usage, "'" + a + "' needs a value");
    std::string v = argv[++i];
    if (a == "-k") {
      args.kind = FileKindFromName(v);
      // Any kind at or below kFileKindText counts as no source language, so such a name is
      // refused.
      if (args.kind <= kFileKindText) return Usage(command, usage, "unknown language '" + v + "'");
      args.sourcesGiven = true;
    } else if (a == "-m") {
      // A value made only of spaces, tabs and semicolons, such as " ; ", holds no mask.
      if (v.find_first_not_of(" \t;") == std::string::npos) return Usage(command, usage, "no file mask given");
      args.masks = v;
      // masksGiven makes SetSources use these masks instead of DefaultMasks for the language.
      args.masksGiven = args.sourcesGiven = true;
    } else if (a == "-o") {
      args.output = v;
    } else if (a == "--threads") {
      if (!ParseThreads(v, &args.threads)) return Usage(command, usage, "--threads takes a number from 1 on");
    } else if (a == "--from") {
      args.from = v;
    } else if (a == "--encoding") {
      if (!platform::TextEncoding::ParseChoice(v, &args.encoding))
        return Usage(command, usage, "unknown encoding '" + v + "'");
    } else {
      // Only --max-nodes is left in this branch. A leading '-' is refused before strtoull can turn
      // a negative number into a huge one, and the check of *end refuses trailing text such as
      // "12x".
      char* end = nullptr;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || *end != '\0') return Usage(command, usage, "--max-nodes takes a number");
      args.maxNodes = static_cast<std::size_t>(n);
    }
  }
  // Without --from, the sources must come from a folder.
  if (args.from.empty() && args.folder.empty()) return Usage(command, usage, "no folder given");
  // This is reached with --from but no folder; for example, "--from a.fls -r" fails here.
  if (args.sourcesGiven && args.folder.empty()) return Usage(command, usage, "-k, -r and -m need a FOLDER");
  // -1 tells the caller to go on; 0 (help) and 2 (error) are exit statuses.
  return -1;
}

// The folder, subfolder flag, masks and language of args into doc; status
// to leave with, or -1.
int SetSources(CSearchListDoc& doc, const Arguments& args, const char* command, const char* usage) {
  // A folder that SetSearchFolder refuses ends the command with status 2, without the usage text.
  if (!SetSearchFolder(doc, args.folder, command)) return 2;
  bool complete = true;
  // The masks arrive in UTF-8 and are stored in CP932. complete turns false when some character
  // has no CP932 form, and then the command stops with a usage error.
  doc.m_strFileMask = platform::CodePage::FromUtf8(args.masksGiven ? args.masks : DefaultMasks(args.kind), &complete);
  if (!complete) return Usage(command, usage, "the masks have no Shift-JIS form");
  doc.m_bSubFolders = args.subFolders ? 1 : 0;
  doc.m_nFileKind = args.kind;
  doc.m_encoding = args.encoding;
  doc.m_listing = args.listing;
  return -1;
}

// The path is held in CP932 and is converted to UTF-8 before stat, which checks that it exists and
// is a directory.
bool IsFolder(const std::string& cp932) {
  struct stat st {};
  return ::stat(platform::CodePage::ToUtf8(cp932).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the DOT text from the call map and hands it to SaveCallGraph. Each failure gets its own
// message, and only Saved returns true.
bool SaveGraph(const CFuncCallMap& calls, const std::string& path) {
  std::string errors;
  int fileError = 0;
  switch (SaveCallGraph(MakeCallGraphDot(calls), path, &errors, &fileError)) {
    case CallGraphSave::Saved: return true;
    case CallGraphSave::NoDotProgram:
      std::cerr << "korvane-cli structure: drawing " << path
                << " needs the dot program of Graphviz (Debian package graphviz: apt install graphviz);"
                   " save the graph as OUT.dot without it\n";
      return false;
    case CallGraphSave::DotFailed:
      std::cerr << "korvane-cli structure: dot could not draw " << path << ": " << errors;
      return false;
    case CallGraphSave::WriteFailed:
      std::cerr << "korvane-cli structure: cannot write " << path << ": " << std::strerror(fileError) << "\n";
      return false;
    case CallGraphSave::Stopped: return false;  // no stop flag is given here
  }
  // Reached only for a value outside the listed cases.
  return false;
}

}  // namespace

// Parses, sets the sources into a fresh CFuncListDoc and runs the function search. Without -o,
// rows print as they arrive; with -o, the list is saved once the run ends.
int RunFunctionsCommand(int argc, char** argv) {
  Arguments args;
  // A status of 0 or more from Parse (help or an error) ends the command.
  if (int status = Parse(argc, argv, false, args); status >= 0) return status;

  // Watches for error messages shown during the run; any one of them makes the exit status 2.
  MessageWatch messages;
  CFuncListDoc doc;
  if (!doc.OnNewDocument()) return 2;
  if (int status = SetSources(doc, args, "functions", kFunctionsUsage); status >= 0) return status;
  // The listing streams: each file's functions as soon as every earlier file is done.
  if (args.output.empty()) {
    // The line is FILE, then ':' or NUL (as chosen by --null), then
    // LINE:CLASS:FUNCTION:LINES:STEPS.
    PrintRows print([null = args.null](const CSearchResult& f) {
      return f.m_strFile + FileNameEnd(null) + f.m_strLine + ":" + f.m_strClass + ":" + f.m_strName + ":" +
             f.m_strLineCount + ":" + f.m_strStepCount;
    });
    const RunOutcome run = RunWithProgress(kCommandFunctionSearch, doc, "functions", args.threads, &print);
    // Errors and unsearched files come before a stop, so a stopped run that also missed a file
    // exits with 2. Otherwise the status follows the number of rows printed.
    if (messages.ErrorShown() || run.notSearched) return 2;
    if (run.stopped) return kExitStopped;
    return print.Count() > 0 ? 0 : 1;
  }
  const RunOutcome run = RunWithProgress(kCommandFunctionSearch, doc, "functions", args.threads);
  const CResultRows& rows = doc.Rows();
  // The list is written before the status checks, so a stopped or partly failed run still saves
  // what it found. The .csv ending is matched without regard to case; any other name is saved by
  // OnSaveDocument.
  if (!(EndsWithNoCase(args.output, ".csv") ? doc.WriteCsv(args.output) : doc.OnSaveDocument(args.output)))
    return 2;
  if (messages.ErrorShown() || run.notSearched) return 2;
  if (run.stopped) return kExitStopped;
  return rows.GetCount() > 0 ? 0 : 1;
}

// Gets a function list (searched now, or read with --from), searches the sources for the listed
// names, builds the call tree and writes it out. Unsearched files, an error message or a cut
// outline make the exit status 2, but the output is still produced.
int RunStructureCommand(int argc, char** argv) {
  const char* command = "structure";
  Arguments args;
  if (int status = Parse(argc, argv, true, args); status >= 0) return status;

  MessageWatch messages;
  CFuncListDoc list;
  if (!list.OnNewDocument()) return 2;
  bool notSearched = false;  // reported; the structure is still made
  list.Rows().SetUnshown();  // no window shows it: no display limit
  if (args.from.empty()) {
    if (int status = SetSources(list, args, command, kStructureUsage); status >= 0) return status;
    // Lists the functions of the sources with the same search as the functions command.
    const RunOutcome run = RunWithProgress(kCommandFunctionSearch, list, command, args.threads);
    if (run.stopped) return kExitStopped;  // stopped before the calls
    // An error shown while listing ends the command before the call search.
    if (messages.ErrorShown()) return 2;
    notSearched = run.notSearched;
  } else {
    // Named plainly here: the document would only say it could not be opened.
    if (::access(args.from.c_str(), R_OK) != 0) {
      // errno still holds the reason access failed.
      std::cerr << "korvane-cli structure: cannot read " << args.from << ": " << std::strerror(errno) << "\n";
      return 2;
    }
    // A name ending in .csv (any case) is read as CSV; any other is opened as a saved .fls list.
    const bool read = EndsWithNoCase(args.from, ".csv") ? list.ReadCsv(args.from) : list.OnOpenDocument(args.from);
    if (!read) return 2;
    // An empty folder means the list does not name its sources, so FOLDER and the other source
    // options must supply them.
    if (list.m_strFolder.empty()) {
      if (args.folder.empty())
        return Usage(command, kStructureUsage,
                     "the list does not name the folder of its sources: give FOLDER (and -k, -r, -m)");
      if (int status = SetSources(list, args, command, kStructureUsage); status >= 0) return status;
    } else if (args.sourcesGiven) {
      // A list that names its folder fixes the sources, so any source option given is refused
      // rather than ignored.
      return Usage(command, kStructureUsage, "the list names its sources: give no FOLDER, -k, -r or -m");
    } else if (!IsFolder(list.m_strFolder)) {
      // The folder is stored in CP932 and is shown in UTF-8.
      std::cerr << "korvane-cli structure: the list's folder does not exist: "
                << platform::CodePage::ToUtf8(list.m_strFolder) << "\n";
      return 2;
    }
  }

  // As the function list view does: one whole-word condition outside comments
  // per distinct name, and every row into the function map.
  CKeyListDoc calls;
  // A second document for the search of the calls, separate from the function list.
  if (!calls.OnNewDocument()) return 2;
  // The list's search settings are copied into the calls document first; the encoding and listing
  // options given on the command line then override the copied ones, also when the list came from
  // --from.
  CopySearchSettings(list, calls);
  calls.m_encoding = args.encoding;
  calls.m_listing = args.listing;
  CFuncMap funcMap;
  PrepareStructureSearch(list.Rows().GetResults(), calls, funcMap);
  // The list is not shown here: its rows need not count against the display limit.
  list.Rows().RemoveAllResults();

  // A stop here is not acted on at once: the tree is still built and written from the hits found
  // so far, and kExitStopped is returned only at the end.
  const RunOutcome callRun = RunWithProgress(kCommandStructureSearch, calls, command, args.threads);
  // notSearched collects unsearched files from both the listing run and the call search.
  notSearched |= callRun.notSearched;
  CFuncTreeDoc tree;
  if (!tree.OnNewDocument()) return 2;
  // Builds the call map in tree from the function map and the hits found by calls.
  if (!calls.CreateFuncTree(funcMap, tree)) return 2;

  bool cut = false;
  if (args.output.empty()) {
    // The outline keeps at most maxNodes function lines per class and names each class it cut
    // short.
    CallOutline outline = MakeCallOutline(tree.m_callMap, args.maxNodes);
    std::cout << platform::CodePage::ToUtf8(outline.text);
    std::cout.flush();
    for (const std::string& cls : outline.cutClasses)
      std::cerr << "korvane-cli structure: the call tree of " << platform::CodePage::ToUtf8(cls) << " stops at "
                << args.maxNodes << " functions (--max-nodes)\n";
    // Any cut class makes the exit status 2, after the outline has been printed.
    cut = !outline.cutClasses.empty();
  } else if (EndsWithNoCase(args.output, ".dot") || EndsWithNoCase(args.output, ".svg")) {
    // .dot and .svg are checked before .csv, so each goes to SaveGraph; a failed save ends with
    // status 2.
    if (!SaveGraph(tree.m_callMap, args.output)) return 2;
  } else if (!(EndsWithNoCase(args.output, ".csv") ? tree.WriteCsv(args.output) : tree.OnSaveDocument(args.output))) {
    return 2;
  }
  // Errors, a cut outline and unsearched files give 2 even for a stopped run. Next comes a stop,
  // and only then the emptiness of the call map.
  if (messages.ErrorShown() || cut || notSearched) return 2;
  if (callRun.stopped) return kExitStopped;
  return tree.m_callMap.GetCount() > 0 ? 0 : 1;
}
