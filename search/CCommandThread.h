#pragma once
// Runs one search command over the files of a folder: lists them, has the
// engine search each and hands each file's rows, in list order, to the
// document (or another row receiver).
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/ListingOptions.h"
#include "platform/StopToken.h"
#include "platform/TextEncoding.h"
#include "search/RowReceiver.h"
#include "search/CommandKind.h"
#include "search/CommandReporter.h"

class CSearchListDoc;
class ListingFilter;
class NameMasks;
class SearchIndexUse;
struct StoredFolder;

class CCommandThread {
 public:
  // stop is this command's own token: whoever may stop the command holds a
  // copy made before the command starts, so no request is lost, and no other
  // command's request reaches it. document, dialog and a row receiver must
  // outlive the run.
  CCommandThread(int command, CSearchListDoc* document, CommandReporter* dialog,
                 platform::StopToken stop = platform::StopToken::Create());

  const platform::StopToken& Token() const { return m_stop; }

  // Workers searching files at once; 0 (the default) one per core. Results
  // are the same whatever the count.
  void SetThreads(unsigned threads) { m_nThreads = threads; }
  // Where each file's rows go, in file order (default: the document).
  void SetRowReceiver(RowReceiver* receiver) { m_pReceiver = receiver; }
  // What the listing leaves out (default: the document's, as constructed).
  void SetListing(const ListingOptions& listing) { m_listing = listing; }
  // On: a keyword search leaves out the files that the folder's index, when
  // it has one, rules out (default off).
  void SetUseIndex(bool use) { m_useIndex = use; }
  // On (with the index): a folder whose status is the one the index kept it
  // with is listed from the index, and only the files that the index does
  // not rule out by their kept status are asked for their status now. Fast,
  // but a file rewritten in place (its folder unchanged) that the index
  // rules out is not read.
  void SetTrustFolders(bool trust) { m_trustFolders = trust; }
  // While listing, keeps each folder's entries with its status taken before
  // it was read (for the index).
  void SetFolderRecord(std::vector<StoredFolder>* record) { m_pFolderRecord = record; }

  // Runs a copy of the command on a new thread, so this object may go at
  // once; the caller joins the thread.
  std::thread Start() const;
  // Runs the command on the calling thread. Nothing is thrown: running out
  // of memory, or a worker thread that cannot be started, is said through
  // the display's Ask and ends the command like any other error.
  void Run();

  void RunKeywordSearch(bool structure);
  void RunFunctionSearch();

  // Splits "*.c; *.h;" into its masks, trimmed, empty ones left out.
  static std::vector<std::string> SplitMasks(const std::string& text);

  // Lists the text files of folder (CP932) that match the masks. Paths in
  // files are the file system's; false when stopped (stop null: the listing
  // cannot be stopped).
  // testText off: every file is taken, text or not.
  bool CollectFiles(const std::string& folder, bool subFolders, const std::vector<std::string>& masks,
                    const platform::StopToken* stop, std::vector<std::string>& files,
                    std::vector<std::uint64_t>* sizes, std::uint64_t* totalSize, bool testText = true);

 private:
  // The shared procedure; function searches use the function-list mode.
  void RunSearch(bool functionList);
  // The document's reading of files (automatic without a document).
  platform::EncodingChoice Encoding() const;
  // Tells the display about a listed file that is not searched.
  void Skipped(const std::string& path, SkipReason reason);
  // Asks the display to show the fields when it is still there.
  void Report();
  // A message box, asked through the display when there is one.
  int Ask(const std::string& text, unsigned style);
  // The compiled masks a file name is tested against, and what the listing
  // leaves out (none: nothing).
  struct NameTest {
    NameMasks* masks;
    const platform::StopToken* stop;
    ListingFilter* filter;  // none: nothing left out
  };
  // Where the listing puts the files it takes.
  struct FileList {
    std::vector<std::string>& files;
    std::vector<std::uint64_t>* sizes;  // none: not kept
    std::uint64_t* total;               // none: not kept
    bool testText;  // off: the search that reads each file tells text from binary
    // Called after each file taken; false ends the listing (none: goes on).
    std::function<bool()> taken;
    // Entries left out, each with the number of files taken before it, for
    // the caller to report in order (none: reported at once).
    std::vector<std::pair<std::size_t, SkippedFile>>* deferred;
    // Off: nothing shows or uses the sizes, so files are listed without
    // asking for them where the folder says they are regular (size and
    // total stay 0 for those; the size limit still asks).
    bool sized = true;
    // Set once the search reports its files: the listing then leaves the
    // status line to it (none: the listing always shows its own).
    const bool* searching = nullptr;
  };
  void Skipped(FileList& list, const std::string& path, SkipReason reason);
  bool CollectFilesInto(const std::string& folder, bool subFolders, const std::vector<std::string>& masks,
                        const platform::StopToken* stop, FileList& list);
  bool CollectInFolder(const std::string& fsFolder, bool subFolders, const NameTest& names, FileList& list);

  int m_nCommand;
  CSearchListDoc* m_pDocument;
  CommandReporter* m_pDialog;
  unsigned m_nThreads = 0;
  RowReceiver* m_pReceiver = nullptr;
  bool m_useIndex = false;
  bool m_trustFolders = false;
  std::vector<StoredFolder>* m_pFolderRecord = nullptr;
  const SearchIndexUse* m_pIndex = nullptr;  // while a search runs with one
  ListingOptions m_listing;
  platform::StopToken m_stop;
};
