/*
 * Tests bare names against a set of masks by having the engine search each name as its own text.
 * The constructor builds the plan with MaskPlan. Unless some mask takes every name, it compiles
 * that plan into a Searcher, and Test counts hits with a CountingSink.
 */
#include "search/NameMasks.h"

#include <algorithm>
#include <cstdint>

#include "engine/api/ZorbSearch.h"
#include "engine/ResultSink.h"
#include "search/SearchPlans.h"

namespace {

// A mask of stars alone, or "*.*", names every file: a name needs no dot.
bool TakesEveryName(const std::string& mask) {
  if (mask == "*.*") return true;
  return !mask.empty() && mask.find_first_not_of('*') == std::string::npos;
}

}  // namespace

NameMasks::NameMasks(const std::vector<std::string>& masks) : m_plan(MaskPlan(masks)) {
  m_bEveryName = std::any_of(masks.begin(), masks.end(), TakesEveryName);
  if (m_bEveryName) return;
  // A failed compile leaves m_searcher null, so Test reports no match.
  if (m_compiled.Compile(m_plan) == kZorbOk)
    m_searcher = std::make_unique<Searcher>(m_compiled);
}

NameMasks::Result NameMasks::Test(const std::string& name, const platform::StopToken& stop) {
  if (name.empty()) return Result::NoMatch;
  // Even a match-all set still reports a pending stop.
  if (m_bEveryName) return stop.StopRequested() ? Result::Stopped : Result::Match;
  if (!m_searcher) return Result::NoMatch;
  CountingSink sink;
  std::uint32_t hits = 0;
  const int rc = m_searcher->Search(reinterpret_cast<const unsigned char*>(name.c_str()),
                                    static_cast<std::uint32_t>(name.size()), stop, sink, &hits);
  if (rc == kZorbStopped) return Result::Stopped;
  return rc == kZorbOk && hits > 0 ? Result::Match : Result::NoMatch;
}
