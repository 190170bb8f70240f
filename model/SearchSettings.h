#pragma once
// The search settings and conditions that open every result document file
// (.kls, .fls, .ftr), in their archive order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CSearchCond.h"

class CArchive;

struct SearchSettings {
  std::string folder;
  std::int32_t subFolders = 0;
  std::string fileMask;
  std::int32_t fileKind = 0;
  std::vector<std::unique_ptr<CSearchCond>> conditions;

  static void Write(CArchive& ar, const std::string& folder, std::int32_t subFolders,
                    const std::string& fileMask, std::int32_t fileKind,
                    const std::vector<std::unique_ptr<CSearchCond>>& conditions);
  // Reads without touching any document; throws the archive's errors.
  static SearchSettings Read(CArchive& ar);
};
