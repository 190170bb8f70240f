#pragma once
// The engine's plans for a command, built straight from the document's
// conditions and masks: no option strings between the two.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SearchPlan.h"
#include "model/CSearchCond.h"

// The conditions' keywords in texts of a FileKind, in order. Empty slots and
// empty keywords (which match nothing) are left out.
SearchPlan KeywordSearchPlan(const std::vector<std::unique_ptr<CSearchCond>>& conditions, std::int32_t fileKind);

// The function definitions of files of a FileKind (text files have none).
SearchPlan FunctionSearchPlan(std::int32_t fileKind);

// File-name masks (CP932): wildcards, whole names, any letter case.
SearchPlan MaskPlan(const std::vector<std::string>& masks);
