// The parallel search's own duties: whatever ends a run, its workers have
// been joined and the error reaches the caller.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/SearchPlan.h"
#include "engine/ZorbSearch.h"

namespace {

TEST(ParallelSearch, ACallbackThatThrowsReachesTheCallerAfterTheWorkersAreJoined) {
  std::vector<std::unique_ptr<enginetest::TempText>> files;
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    files.push_back(std::make_unique<enginetest::TempText>("key " + std::to_string(i) + "\n"));
    paths.push_back(files.back()->Path());
  }
  CompiledConditions compiled;
  ASSERT_EQ(compiled.Compile(SearchPlan::Keywords('0', {MakeKeywordPlan("key", {})}, kGeneralDelimiters)), 0);

  struct Case {
    unsigned threads;
    bool inStart;  // else in commit
  } cases[] = {{1, true}, {1, false}, {3, true}, {3, false}};
  for (const Case& c : cases) {
    ParallelSearch search(compiled, c.threads, platform::StopToken::Create(), platform::EncodingChoice::Auto);
    std::size_t committed = 0;
    auto start = [&](std::size_t index) {
      if (c.inStart && index == 5) throw std::bad_alloc();
      return true;
    };
    auto commit = [&](std::size_t index, FileOutcome& outcome) {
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
    EXPECT_EQ(committed, 5u) << c.threads << (c.inStart ? " start" : " commit");
  }
}

}  // namespace
