// The index's query planning against the engine: every keyword the engine
// finds in a text must be planned with grams the text holds, under any
// option, or the index would hide a file that has hits. Keywords and text
// come from a small alphabet of characters that fold into each other.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/IndexPlanCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const char language = static_cast<char>('0' + in.Byte() % 4);
  std::vector<std::string> keywords, options;
  for (int k = 1 + in.Byte() % 4; k > 0; --k) {
    options.push_back(fuzz::OptionToken(in.Byte()));
    keywords.push_back(FoldingAlphabetText(std::string(in.Take(1 + in.Byte() % 6))));
  }
  const std::string text = FoldingAlphabetText(std::string(in.Rest()));
  const std::string problem = IndexPlanProblem(language, keywords, options, text);
  fuzz::Check(problem.empty(), "index plan", problem);
  return 0;
}
