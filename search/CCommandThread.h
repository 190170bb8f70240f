#pragma once
// Runs one search command over the files of a folder: lists them, feeds each
// to the engine and lets the document load the engine's output.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/NamedFlag.h"
#include "platform/TextEncoding.h"
#include "search/RowReceiver.h"
#include "search/CommandKind.h"
#include "search/CommandReporter.h"

class CSearchListDoc;
class Searcher;

class CCommandThread {
 public:
  // Clears the stop flag: from here on a stop request belongs to this command
  // and nothing clears it again. document, dialog and a row receiver must
  // outlive the run.
  CCommandThread(int command, CSearchListDoc* document, CommandReporter* dialog);

  // Workers searching files at once; 0 (the default) one per core. Results
  // are the same whatever the count.
  void SetThreads(unsigned threads) { m_nThreads = threads; }
  // Where each file's rows go, in file order (default: the document).
  void SetRowReceiver(RowReceiver* receiver) { m_pReceiver = receiver; }

  // Runs a copy of the command on a new thread, so this object may go at
  // once; the caller joins the thread.
  std::thread Start() const;
  // Runs the command on the calling thread.
  void Run();

  void RunKeywordSearch(bool structure);
  void RunFunctionSearch();

  // Splits "*.c; *.h;" into LF-separated masks and their option strings.
  static void SplitMasks(const std::string& text, std::string& masks, std::string& maskOptions);

  // Lists the text files of folder (CP932) that match the masks. Paths in
  // files are the file system's; false when stopped.
  bool CollectFiles(const std::string& folder, bool subFolders, const std::string& masks,
                    const std::string& maskOptions, platform::NamedFlag* stopLock,
                    std::vector<std::string>& files, std::vector<std::uint32_t>* sizes,
                    std::uint64_t* totalSize);

 private:
  // The shared procedure; function searches use the function-list mode.
  void RunSearch(bool functionList);
  // The document's reading of files (automatic without a document).
  platform::EncodingChoice Encoding() const;
  // Tells the display about a listed file that is not searched.
  void Skipped(const std::string& path, SkipReason reason);
  // Writes status and sends the refresh when the dialog still exists.
  void Report();
  // A message box, asked through the display when there is one.
  int Ask(const std::string& text, unsigned style);
  // The compiled masks a file name is tested against (no searcher: the
  // masks match nothing).
  struct NameTest {
    Searcher* searcher;
    const platform::NamedFlag* stop;
  };
  bool CollectInFolder(const std::string& fsFolder, bool subFolders, const NameTest& names,
                       bool testNames, const std::string& pattern,
                       platform::NamedFlag* stopLock, std::vector<std::string>& files,
                       std::vector<std::uint32_t>* sizes, std::uint64_t* totalSize);

  int m_nCommand;
  CSearchListDoc* m_pDocument;
  CommandReporter* m_pDialog;
  unsigned m_nThreads = 0;
  RowReceiver* m_pReceiver = nullptr;
  platform::NamedFlag m_stop;
};
