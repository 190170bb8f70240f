// The parallel search's own duties: whatever ends a run, its workers have
// been joined and the error reaches the caller.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/SearchPlan.h"
#include "EngineHarness.h"

namespace {

// Forty one-line files, each holding one "key", give one record per file; one of the two callbacks
// throws at file index 5, with one worker and with three.
TEST(ParallelSearch, ACallbackThatThrowsReachesTheCallerAfterTheWorkersAreJoined) {
  std::vector<std::unique_ptr<enginetest::TempText>> files;
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    files.push_back(std::make_unique<enginetest::TempText>("key " + std::to_string(i) + "\n"));
    paths.push_back(files.back()->Path());
  }
  CompiledConditions compiled;
  // One condition: the keyword "key" with no options, in mode '0'.
  ASSERT_EQ(compiled.Compile(SearchPlan::Keywords('0', {MakeKeywordPlan("key", {})}, kGeneralDelimiters)), 0);

  struct Case {
    unsigned threads;
    bool inStart;  // else in commit
  } cases[] = {{1, true}, {1, false}, {3, true}, {3, false}};
  for (const Case& c : cases) {
    ParallelSearch search(compiled, c.threads, platform::StopToken::Create(), platform::EncodingChoice::Auto);
    std::size_t committed = 0;
    auto start = [&](std::size_t index) {
      // The two callbacks throw different exception types, so EXPECT_THROW can tell which
      // callback's exception came back out of Run.
      if (c.inStart && index == 5) throw std::bad_alloc();
      return true;
    };
    auto commit = [&](std::size_t index, FileOutcome& outcome) {
      // Each file holds one "key", so each outcome carries exactly one record.
      EXPECT_EQ(outcome.records.size(), 1u);
      if (!c.inStart && index == 5) throw std::runtime_error("refused");
      ++committed;
      return true;
    };
    if (c.inStart) {
      EXPECT_THROW(search.Run(paths, start, commit), std::bad_alloc) << c.threads;
    } else {
      EXPECT_THROW(search.Run(paths, start, commit), std::runtime_error) << c.threads;
    }
    // Files 0 to 4 are committed before the failure, and nothing is committed after it, whichever
    // callback threw and however many workers ran.
    EXPECT_EQ(committed, 5u) << c.threads << (c.inStart ? " start" : " commit");
  }
}

// A list that grows while it is searched commits what Run commits, in the
// same order; before the list is complete a file is committed only while
// enough files follow it, so a short list commits nothing early.
TEST(ParallelSearch, GrowingListCommitsAsRunDoes) {
  std::vector<std::unique_ptr<enginetest::TempText>> files;
  std::vector<std::string> paths;
  for (int i = 0; i < 60; ++i) {
    std::string bytes;
    // Every seventh file from index 3 is binary and every eleventh from index 5 is empty (index 38
    // meets both rules, and the binary test comes first); the rest hold i % 4 + 1 lines, so file 2
    // has three.
    if (i % 7 == 3) bytes = std::string(80, '\x01');  // binary
    else if (i % 11 == 5) bytes = "";
    else for (int k = 0; k <= i % 4; ++k) bytes += "key " + std::to_string(i) + "\n";
    files.push_back(std::make_unique<enginetest::TempText>(bytes));
    paths.push_back(files.back()->Path());
  }
  CompiledConditions compiled;
  ASSERT_EQ(compiled.Compile(SearchPlan::Keywords('0', {MakeKeywordPlan("key", {})}, kGeneralDelimiters)), 0);
  // rc, verdict as a number and record count, so two runs can be compared file by file.
  auto summary = [](const FileOutcome& o) {
    return std::to_string(o.rc) + "/" + std::to_string(static_cast<int>(o.verdict)) + "/" +
           std::to_string(o.records.size());
  };

  std::vector<std::string> reference;
  // The reference is one worker's Run over the complete list.
  ParallelSearch(compiled, 1, platform::StopToken::Create(), platform::EncodingChoice::Auto)
      .Run(paths, [](std::size_t) { return true; },
           [&](std::size_t, FileOutcome& o) {
             reference.push_back(summary(o));
             return true;
           });
  ASSERT_EQ(reference.size(), paths.size());
  // File 3 is binary: rc 0, verdict 1 and no records; file 2 gives its three lines as three
  // records.
  EXPECT_EQ(reference[3], "0/1/0");  // binary: not searched
  EXPECT_EQ(reference[2], "0/0/3");

  for (unsigned threads : {1u, 2u, 3u}) {
    // Five files is fewer than every window (8, 16 or 24), so those runs can commit nothing before
    // End; sixty is more than all of them.
    for (std::size_t count : {std::size_t(5), paths.size()}) {
      ParallelSearch search(compiled, threads, platform::StopToken::Create(), platform::EncodingChoice::Auto);
      const std::size_t window = 8 * threads;
      search.SetWindow(window);
      std::vector<std::string> got;
      std::vector<std::size_t> started;
      std::size_t listed = 0;
      bool ended = false;
      auto start = [&](std::size_t index) {
        started.push_back(index);
        return true;
      };
      auto commit = [&](std::size_t index, FileOutcome& o) {
        // The index always equals the number already committed, so commits come in listing order
        // with no gap or repeat.
        EXPECT_EQ(index, got.size());
        if (!ended) {
          EXPECT_GT(threads, 1u);
          // Before End, only runs with more than one worker commit, and only a file with at least
          // a window's worth of files listed from its index on; with window 16, file 0 waits until
          // 16 files are listed.
          EXPECT_GE(listed, index + window) << threads;
        }
        got.push_back(summary(o));
        return true;
      };
      for (std::size_t i = 0; i < count; ++i) {
        search.Add(paths[i]);
        ++listed;
        ASSERT_TRUE(search.CommitReady(start, commit));
      }
      if (count > window && threads > 1) {
        // The workers finish the first file sooner or later: it is committed before the end.
        while (got.empty()) ASSERT_TRUE(search.CommitReady(start, commit));
      }
      ended = true;
      // End marks the list complete; CommitAll then commits every remaining file, without the
      // window rule.
      search.End();
      ASSERT_TRUE(search.CommitAll(start, commit));
      EXPECT_EQ(got, std::vector<std::string>(reference.begin(), reference.begin() + count)) << threads;
      std::vector<std::size_t> all(count);
      for (std::size_t i = 0; i < count; ++i) all[i] = i;
      // Start is called once for each file, in listing order.
      EXPECT_EQ(started, all) << threads;
    }
  }
}

}  // namespace
