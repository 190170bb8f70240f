#pragma once
// Deterministic C-like source text for the engine benchmarks: the same seed
// and size give the same bytes on every machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

// Words that the text holds only now and then, at most one per line. None is
// part of another or of the common vocabulary, so a search for one of them
// hits once per line where it stands.
inline constexpr std::string_view kRareWords[] = {
    "zephyrQuota",  "quixoticLatch", "wyvernSpool",   "jacquardMesh", "vexillumPort",
    "kumquatIndex", "fjordCursor",   "xylemBuffer",   "oxbowRelay",   "sphinxToken",
    "gazumpFlag",   "zugzwangState", "bivouacQueue",  "quagmireSlot", "hyraxCounter",
    "jinxedHandle", "muzjikTable",   "waltzPacket",   "crwthNode",    "ptarmiganFrame",
};
inline constexpr std::size_t kRareWordCount = sizeof(kRareWords) / sizeof(kRareWords[0]);

// One line in this many carries a rare word.
inline constexpr std::uint32_t kRareLineEvery = 256;

// About `bytes` bytes (whole lines, LF ends) of source-like ASCII text.
std::string GenerateSourceText(std::size_t bytes, std::uint64_t seed = 0x4b6f7276616e65ull);

// Writes the text to path; false when the file cannot be written.
bool WriteSourceFile(const std::string& path, std::size_t bytes);

}  // namespace bench
