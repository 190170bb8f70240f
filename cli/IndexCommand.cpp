/*
 * Runs the index subcommand. It parses the arguments, resolves FOLDER to its real path, and then
 * either reports on the stored index, removes its files, or runs TreeIndexer with a stop token
 * tied to signals. Status opens the store inside a transaction and compares each stored file's
 * stamp with the disk. It then lists the folder again, with the stored listing, to count new
 * files. Unless -r, -m or a listing option is given, the indexer gets no listing and so uses the
 * one stored by the last run.
 */
#include "cli/IndexCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/CommandSupport.h"
#include "cli/StopOnSignal.h"
#include "index/FileStamp.h"
#include "index/IndexBuilder.h"
#include "index/IndexStore.h"
#include "platform/CodePage.h"
#include "platform/PathNames.h"
#include "platform/TextEncoding.h"
#include "search/TreeIndexer.h"

namespace {

// The %s is left in the text for WithListingOptions, which PrintIndexUsage passes this text
// through.
constexpr const char kIndexUsage[] =
    "usage: korvane-cli index FOLDER [-r] [-m MASKS] [-x MASKS] [--ignore-files] [--no-hidden]\n"
    "                         [--max-filesize SIZE] [--threads N]\n"
    "       korvane-cli index --status FOLDER\n"
    "       korvane-cli index --drop FOLDER\n"
    "Builds or updates the search index of FOLDER in the cache folder\n"
    "($XDG_CACHE_HOME/korvane, else ~/.cache/korvane); nothing is written into\n"
    "FOLDER. An update reads only the files whose size, time or inode changed.\n"
    "`korvane-cli search` then reads only the files the index cannot rule out:\n"
    "files changed since are always read, so results never go stale.\n"
    "  -r               index subfolders too\n"
    "  -m MASKS         file masks separated by ';' (default *.*)\n"
    "%s"
    "  --threads N      files read at once (default: one per core)\n"
    "  --status         say what is indexed, how many files changed since, and the size\n"
    "  --drop           remove the index\n"
    "Without -r, -m or listing options, an update lists the files as the last run did.\n"
    "exit status: 0 done, 1 no index (--status, --drop), 2 error, 130 stopped by\n"
    "Ctrl+C (the index is left as it was)\n";

void PrintIndexUsage(std::ostream& out) {
  out << WithListingOptions(kIndexUsage);
}

// Always returns 2, so callers can end with `return IndexUsage(...)`.
int IndexUsage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "korvane-cli index: " << problem << "\n";
  PrintIndexUsage(std::cerr);
  return 2;
}

// Divides by 1024 × 1024 and shows one decimal; for example, 1572864 bytes gives "1.5 MB".
std::string Megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

using Listing = TreeIndexer::Listing;

// Returns 1 when there is no index file and 2 when it cannot be read. Otherwise it prints the
// folder, index path, listing, update time, counts and size, and returns 0.
int Status(const std::string& real) {
  const std::string file = IndexStore::PathFor(real);
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) {
    std::cout << "no index of " << real << "\n";
    return 1;
  }
  IndexStore store;
  std::string error;
  // The error from Open is preferred; store.Error() is used when Open left none.
  if (!store.Open(file, false, &error) || !store.Begin(false)) {
    std::cerr << "korvane-cli index: cannot read " << file << ": " << (error.empty() ? store.Error() : error) << "\n";
    return 2;
  }
  Listing listing;
  // The listing stored with the index is used both for the listing line and to list the folder
  // again below.
  TreeIndexer::StoredListing(store, &listing);
  std::size_t files = 0, text = 0, unknown = 0, changed = 0, deleted = 0;
  std::uint64_t textBytes = 0;
  std::unordered_set<std::string> paths;
  // Text files add their stored size to textBytes. A file whose stamp cannot be taken now counts
  // as deleted, and one with a different stamp counts as changed. An unknown kind or stamp counts
  // as always read, besides the other counts.
  const bool ok = store.ForEachFile([&](IndexedFile&& f) {
    ++files;
    if (f.kind == IndexedKind::Text) {
      ++text;
      textBytes += static_cast<std::uint64_t>(f.stamp.size);
    }
    FileStamp now;
    if (!FileStamp::Of(real + "/" + f.path, &now)) ++deleted;
    else if (!(now == f.stamp)) ++changed;
    if (f.kind == IndexedKind::Unknown || !f.stamp.Known()) ++unknown;
    paths.insert(std::move(f.path));
  });
  // The metadata is read before Rollback ends the transaction, and Rollback runs before ok is
  // checked, so the transaction ends on failure too.
  const std::string updated = store.Meta("updated");
  store.Rollback();
  if (!ok) {
    std::cerr << "korvane-cli index: cannot read " << file << ": " << store.Error() << "\n";
    return 2;
  }
  std::vector<std::string> listed;
  std::string problem;
  std::size_t added = 0;
  // New files are the listed paths with no stored entry. If listing fails, added stays 0 and
  // nothing is reported.
  if (TreeIndexer::ListFiles(real, listing, platform::StopToken(), listed, &problem)) {
    for (const std::string& p : listed) added += paths.count(p) ? 0 : 1;
  }
  const std::uint64_t size = IndexStore::DiskBytes(file);
  std::cout << "folder: " << real << "\n";
  std::cout << "index: " << file << "\n";
  std::cout << "listing: " << (listing.subFolders ? "-r " : "") << "-m '" << listing.masks << "'"
            << (listing.options.excludeMasks.empty() ? ""
                                                     : " -x '" + platform::CodePage::ToUtf8(listing.options.excludeMasks) + "'")
            << (listing.options.ignoreFiles ? " --ignore-files" : "") << (listing.options.skipHidden ? " --no-hidden" : "")
            << "\n";
  if (!updated.empty()) {
    // The stored value is read as a time_t and printed in local time.
    const std::time_t t = static_cast<std::time_t>(std::stoll(updated));
    char when[64];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    std::cout << "updated: " << when << "\n";
  }
  std::cout << "files: " << files << " (" << text << " text, " << Megabytes(textBytes) << ")\n";
  std::cout << "stale: " << changed << " changed, " << deleted << " deleted, " << added << " new since"
            << (unknown ? ", " + std::to_string(unknown) + " always read" : std::string()) << "\n";
  char share[32] = "";
  // The share is left empty without text bytes, so it never divides by zero.
  if (textBytes > 0) std::snprintf(share, sizeof share, " (%.1f %% of the text)", 100.0 * size / textBytes);
  std::cout << "size: " << Megabytes(size) << share << "\n";
  return 0;
}

// Removes the -wal and -shm files first and the index file last. A missing file (ENOENT) is passed
// over; any other failure stops with 2, leaving the files not yet removed.
int Drop(const std::string& real) {
  const std::string file = IndexStore::PathFor(real);
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) {
    std::cout << "no index of " << real << "\n";
    return 1;
  }
  for (const char* suffix : {"-wal", "-shm", ""}) {
    const std::string path = file + suffix;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      std::cerr << "korvane-cli index: cannot remove " << path << "\n";
      return 2;
    }
  }
  std::cout << "dropped the index of " << real << "\n";
  return 0;
}

}  // namespace

int RunIndexCommand(int argc, char** argv) {
  std::string folder;
  Listing listing;
  bool listingGiven = false, status = false, drop = false;
  unsigned threads = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // Here a non-dash argument is taken as the folder before the listing parser sees it.
    if (a.empty() || a[0] != '-') {
      if (!folder.empty()) return IndexUsage("one folder only");
      folder = a;
      continue;
    }
    std::string problem;
    // Any listing option marks the listing as given, so the indexer gets it instead of the stored
    // one.
    if (int taken = ParseListingOption(argc, argv, i, listing.options, problem)) {
      if (taken < 0) return IndexUsage(problem);
      listingGiven = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      PrintIndexUsage(std::cout);
      return 0;
    } else if (a == "-r") {
      listing.subFolders = true;
      listingGiven = true;
    } else if (a == "--status") {
      status = true;
    } else if (a == "--drop") {
      drop = true;
    } else if (a == "-m" || a == "--threads") {
      if (i + 1 >= argc) return IndexUsage("'" + a + "' needs a value");
      const std::string v = argv[++i];
      if (a == "-m") {
        listing.masks = v;
        listingGiven = true;
      } else if (!ParseThreads(v, &threads)) {
        return IndexUsage("--threads takes a number from 1 on");
      }
    } else {
      return IndexUsage("unknown option '" + a + "'");
    }
  }
  if (folder.empty()) return IndexUsage("no folder given");
  if (status && drop) return IndexUsage("--status or --drop, not both");
  struct stat st {};
  // Status, Drop and the indexer all get the resolved path. A path that does not resolve, or is
  // not a directory, fails with status 2.
  const std::string real = platform::PathNames::RealPath(folder);
  if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::cerr << "korvane-cli index: no such folder: " << folder << "\n";
    return 2;
  }
  if (IndexStore::CacheFolder().empty()) {
    std::cerr << "korvane-cli index: no cache folder: neither XDG_CACHE_HOME nor HOME is set\n";
    return 2;
  }
  // --status and --drop ignore -r, -m, the listing options and --threads.
  if (status) return Status(real);
  if (drop) return Drop(real);

  // The stop token is tied to signals for as long as stopOnSignal lives, which covers the whole
  // run.
  const platform::StopToken stop = platform::StopToken::Create();
  StopOnSignal stopOnSignal(stop);
  // Progress goes to standard error only when it is a terminal. \r and \033[K rewrite the same
  // line.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  auto progress = [&](const IndexBuilder::Counts& c, bool listing) {
    if (!terminal) return;
    if (listing) std::cerr << "\rlisting the files..." << std::flush;
    else
      std::cerr << "\r\033[Kindexing: " << c.read << "/" << c.toRead << " files read (" << Megabytes(c.bytesRead)
                << "), " << c.listed << " listed" << std::flush;
  };
  TreeIndexer indexer;
  // nullptr asks the indexer to list the files as the stored listing says.
  const TreeIndexer::Outcome outcome = indexer.Run(real, listingGiven ? &listing : nullptr, threads, stop, progress);
  // Clears the progress line before any message, so the message does not mix with it.
  if (terminal) std::cerr << "\r\033[K" << std::flush;
  if (outcome == TreeIndexer::Outcome::Stopped) {
    std::cerr << "korvane-cli index: stopped; the index is as it was\n";
    return kExitStopped;
  }
  if (outcome == TreeIndexer::Outcome::Failed) {
    std::cerr << "korvane-cli index: " << indexer.Error() << "\n";
    return 2;
  }
  const IndexBuilder::Counts& c = indexer.Result();
  // The counts of the finished run: files listed, files read with their size, and entries dropped.
  std::cout << "indexed " << real << ": " << c.listed << " files, " << c.read << " read (" << Megabytes(c.bytesRead)
            << "), " << c.dropped << " dropped\n";
  return 0;
}
