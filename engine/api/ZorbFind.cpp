#include "engine/api/ZorbFind.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "engine/CompiledConditions.h"
#include "engine/ResultSink.h"
#include "engine/Searcher.h"
#include "engine/SearchPlan.h"
#include "platform/StopToken.h"

namespace {

// The prepared conditions and the searcher that works on them.
struct FindState {
  std::unique_ptr<CompiledConditions> conditions;
  std::unique_ptr<Searcher> searcher;
};

FindState g_find;

// Keeps the first record: hits come in the order their matches complete,
// and on one character in table order.
class FirstHitSink : public ResultSink {
 public:
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    m_found = count > 0;
    if (m_found) {
      m_start = records[0].matchStart;
      m_end = records[0].matchEnd;
      m_condition = records[0].condition;
    }
    return kZorbOk;
  }
  bool Found() const { return m_found; }
  std::uint32_t Start() const { return m_start; }
  std::uint32_t End() const { return m_end; }
  std::uint32_t Condition() const { return m_condition; }

 private:
  bool m_found = false;
  std::uint32_t m_start = 0, m_end = 0, m_condition = 0;
};

}  // namespace

int ZorbFindPrepare(const char* mode, const char* keywords, const char* options,
                    const char* delimiters) {
  ZorbFindRelease();
  if (!delimiters) return kZorbInvalidCall;
  try {
    SearchPlan plan;
    if (int rc = ParseSearchStrings(mode, keywords, options, delimiters, plan)) return rc;
    auto conditions = std::make_unique<CompiledConditions>();
    if (int rc = conditions->Compile(plan)) return rc;
    g_find.searcher = std::make_unique<Searcher>(*conditions);
    g_find.searcher->SetFirstHitOnly(true);
    g_find.conditions = std::move(conditions);
  } catch (const std::bad_alloc&) {
    ZorbFindRelease();
    return kZorbNoMemory;
  }
  return kZorbOk;
}

int ZorbFindNext(const char* text, int start, int* hitCount, int* matchStart, int* matchEnd,
                 int* condIndex) {
  if (hitCount) *hitCount = 0;
  if (matchStart) *matchStart = start;
  if (matchEnd) *matchEnd = start;
  if (condIndex) *condIndex = 0;
  if (!g_find.searcher || !text || !*text || start < 0) return kZorbInvalidCall;
  const std::size_t length = std::strlen(text);
  if (static_cast<std::size_t>(start) >= length) return kZorbOk;
  if (length - start >= std::numeric_limits<std::uint32_t>::max()) return kZorbNoMemory;

  // Nobody stops a find (the walk checks its own cancel between lines); and
  // the searches' stop flag may still be set from a cancelled search, which
  // must not end every find of a later multi-replace.
  const platform::StopToken stop;
  // The rest of the line is searched as a text of its own: nothing matches
  // before the start, and the word state starts fresh there. It already ends
  // in the line's zero.
  FirstHitSink first;
  const auto* rest = reinterpret_cast<const unsigned char*>(text) + start;
  const int rc = g_find.searcher->Search(rest, static_cast<std::uint32_t>(length - start), stop, first);
  if (rc != kZorbOk) return rc;
  if (first.Found()) {
    if (hitCount) *hitCount = 1;
    if (matchStart) *matchStart = start + static_cast<int>(first.Start());
    if (matchEnd) *matchEnd = start + static_cast<int>(first.End());
    if (condIndex) *condIndex = static_cast<int>(first.Condition());
  }
  return kZorbOk;
}

int ZorbFindRelease() {
  g_find.searcher.reset();
  g_find.conditions.reset();
  return kZorbOk;
}
