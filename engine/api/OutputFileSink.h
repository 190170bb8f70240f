#pragma once
// Writes each text's results as the engine's output file (one quoted CSV
// line per record), replacing what the file held.
#include "engine/ResultSink.h"

class OutputFileSink : public ResultSink {
 public:
  explicit OutputFileSink(const char* path) : m_path(path) {}
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char* text) override;

 private:
  const char* m_path;
};
