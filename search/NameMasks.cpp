#include "search/NameMasks.h"

#include <cstdint>

#include "engine/ResultSink.h"
#include "engine/ZorbSearch.h"
#include "search/SearchPlans.h"

NameMasks::NameMasks(const std::vector<std::string>& masks) : m_plan(MaskPlan(masks)) {
  if (m_compiled.Compile(m_plan) == kZorbOk)
    m_searcher = std::make_unique<Searcher>(m_compiled);
}

NameMasks::Result NameMasks::Test(const std::string& name, const platform::StopToken& stop) {
  if (!m_searcher || name.empty()) return Result::NoMatch;
  CountingSink sink;
  std::uint32_t hits = 0;
  const int rc = m_searcher->Search(reinterpret_cast<const unsigned char*>(name.c_str()),
                                    static_cast<std::uint32_t>(name.size()), stop, sink, &hits);
  if (rc == kZorbStopped) return Result::Stopped;
  return rc == kZorbOk && hits > 0 ? Result::Match : Result::NoMatch;
}
