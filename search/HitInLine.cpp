/*
 * Finds the byte span of a hit in a row's stored line by running the search engine over that line
 * again. The finder compiles the conditions once through KeywordSearchPlan. Find runs a Searcher
 * over the text, and MatchSink turns each record into offsets from the line start together with
 * the reported word. The chosen match is the one whose word equals the row's name, else the first
 * match at or after where that name appears. FindHitInLine compiles for a single row.
 */
#include "search/HitInLine.h"

#include <cstring>
#include <string>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ResultSink.h"
#include "engine/Searcher.h"
#include "search/SearchPlans.h"

namespace {

struct Match {
  int start, end;
  std::string word;
  int wordStart;
};

class MatchSink : public ResultSink {
 public:
  explicit MatchSink(std::vector<Match>& out) : m_out(out) {}
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    for (std::uint32_t i = 0; i < count; ++i) {
      const HitRecord& r = records[i];
      // strnlen bounds the copy, so a word that fills the record's buffer without a terminating
      // zero is still read correctly.
      m_out.push_back({static_cast<int>(r.matchStart - r.lineStart), static_cast<int>(r.matchEnd - r.lineStart),
                       std::string(r.word, ::strnlen(r.word, sizeof r.word)),
                       static_cast<int>(r.wordStart - r.lineStart)});
    }
    return kZorbOk;
  }

 private:
  std::vector<Match>& m_out;
};

}  // namespace

HitColumns FindHitInLine(const std::vector<std::unique_ptr<CSearchCond>>& conditions, const CSearchResult& row) {
  return HitInLineFinder(conditions).Find(row);
}

HitInLineFinder::HitInLineFinder(const std::vector<std::unique_ptr<CSearchCond>>& conditions)
    : m_compiled(std::make_unique<CompiledConditions>()) {
  // A failed compile leaves m_compiled null, and Find then returns {-1, -1} for every row.
  if (m_compiled->Compile(KeywordSearchPlan(conditions, 0)) != kZorbOk) m_compiled.reset();
}

HitInLineFinder::~HitInLineFinder() = default;

HitColumns HitInLineFinder::Find(const CSearchResult& row) const {
  const std::string& line = row.m_strText;
  if (line.empty() || !m_compiled) return {};
  Searcher searcher(*m_compiled);
  std::vector<Match> matches;
  MatchSink sink(matches);
  const platform::StopToken never;
  if (searcher.Search(reinterpret_cast<const unsigned char*>(line.c_str()), static_cast<std::uint32_t>(line.size()),
                      never, sink) != kZorbOk)
    return {};
  for (const Match& m : matches)
    if (m.word == row.m_strName) return {m.start, m.end};
  // No match reports the word (the line was cut, or the conditions changed):
  // the first match from where the word stands.
  const std::size_t at = row.m_strName.empty() ? std::string::npos : line.find(row.m_strName);
  for (const Match& m : matches)
    if (at == std::string::npos || m.start >= static_cast<int>(at)) return {m.start, m.end};
  return {};
}
