// The step-wise find of multi-replace: conditions and options from the input,
// then a walk along the rest of the input as one line, from a chosen column,
// hit after hit. Every hit must lie within the line at or behind the column
// it was asked from, name a prepared condition, and for a plain ASCII
// keyword (case-sensitive, no width folding, no wildcards) be that keyword.
#include <string>
#include <vector>

#include "engine/api/ZorbFind.h"
#include "engine/api/ZorbSearch.h"
#include "engine/ResultCode.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool PlainAscii(const std::string& keyword, const std::string& option) {
  if (keyword.empty() || option[1] != '0' || option[2] != '0' || option[5] != '0') return false;
  for (unsigned char c : keyword)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const bool pathDelimiters = in.Byte() & 1;
  std::vector<std::string> words, wordOptions;
  std::string keywords, options;
  for (int k = 1 + in.Byte() % 4; k > 0; --k) {
    const std::uint8_t optionByte = in.Byte();
    std::string word;
    for (char c : in.Take(in.Byte() % 12)) word += (c == 0 || c == '\n' || c == '\r') ? 'x' : c;
    if (!options.empty()) {  // an empty keyword still has its place
      keywords += '\n';
      options += '\n';
    }
    words.push_back(word);
    wordOptions.push_back(fuzz::OptionToken(optionByte));
    keywords += word;
    options += wordOptions.back();
  }
  const std::uint8_t startByte = in.Byte();
  std::string line;
  for (char c : in.Rest()) {
    if (c == 0) break;  // the line is a C string
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }

  const int prepared = ZorbFindPrepare("000", keywords.c_str(), options.c_str(),
                                       pathDelimiters ? kPathDelimiters : kGeneralDelimiters);
  fuzz::Check(prepared == kZorbOk || prepared == kZorbInvalidCall || prepared == kZorbNoMemory,
              "prepare result code");
  int hits = 0, start = 0, end = 0, index = 0;
  if (prepared != kZorbOk) {
    fuzz::Check(ZorbFindNext("x", 0, &hits, &start, &end, &index) == kZorbInvalidCall,
                "a find without prepared conditions", keywords);
    return 0;
  }

  int from = line.empty() ? 0 : startByte % (static_cast<int>(line.size()) + 1);
  for (std::size_t walked = 0;; ++walked) {
    fuzz::Check(walked <= line.size() + 1, "the walk does not end", line);
    const int rc = ZorbFindNext(line.c_str(), from, &hits, &start, &end, &index);
    if (line.empty()) {
      fuzz::Check(rc == kZorbInvalidCall, "an empty line gives the invalid-call result");
      break;
    }
    fuzz::Check(rc == kZorbOk, "find result code", line);
    if (hits == 0) break;
    fuzz::Check(hits == 1, "more than one hit", line);
    fuzz::Check(from <= start && start <= end && end < static_cast<int>(line.size()), "hit outside the line",
                line);
    fuzz::Check(index >= 0 && index < static_cast<int>(words.size()), "hit of no condition", line);
    if (PlainAscii(words[index], wordOptions[index]))
      fuzz::Check(line.compare(start, end - start + 1, words[index]) == 0, "hit is not its keyword",
                  line.substr(start, end - start + 1));
    from = end + 1;
  }
  ZorbFindRelease();
  return 0;
}
