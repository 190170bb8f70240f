/*
 * Passes each result batch to WriteOutputFile at the stored path, ignoring the text.
 */
#include "engine/api/OutputFileSink.h"

#include "engine/ResultOutput.h"

int OutputFileSink::Results(const HitRecord* records, std::uint32_t count, const unsigned char*) {
  return WriteOutputFile(m_path, records, count);
}
