#pragma once
// Where a searcher hands the results of each text it searched.
#include <cstdint>

#include "engine/Records.h"
#include "engine/ResultCode.h"

class ResultSink {
 public:
  virtual ~ResultSink() = default;
  // The results of one text in output order: keyword hits with their
  // functions, or the function definitions in function-list mode. text is
  // the searched text (the records' offsets point into it). 0 to go on, or
  // a negative result code, which the search then returns.
  virtual int Results(const HitRecord* records, std::uint32_t count, const unsigned char* text) = 0;
};

// Keeps nothing: for callers that need only the count (file-name tests, a
// mode that writes no output file).
class CountingSink : public ResultSink {
 public:
  int Results(const HitRecord*, std::uint32_t, const unsigned char*) override { return kZorbOk; }
};
