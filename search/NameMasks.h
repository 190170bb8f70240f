#pragma once
// File-name masks compiled once for a whole listing: a name is searched by
// the engine as a text of its own, each mask a keyword with ignore case,
// whole words and wildcards, words ending only at path characters. The masks
// "*" and "*.*" take every name, with a dot or without.
#include <memory>
#include <string>
#include <vector>

#include "engine/CompiledConditions.h"
#include "engine/SearchPlan.h"
#include "engine/Searcher.h"
#include "platform/StopToken.h"

class NameMasks {
 public:
  // masks as CCommandThread::SplitMasks gives them. Masks the engine cannot
  // take match nothing.
  explicit NameMasks(const std::vector<std::string>& masks);
  NameMasks(const NameMasks&) = delete;
  NameMasks& operator=(const NameMasks&) = delete;

  enum class Result { NoMatch, Match, Stopped };
  // name: CP932 bytes, without the folder.
  Result Test(const std::string& name, const platform::StopToken& stop);

 private:
  SearchPlan m_plan;
  CompiledConditions m_compiled;
  std::unique_ptr<Searcher> m_searcher;  // none when the masks did not compile
  bool m_bEveryName = false;
};
