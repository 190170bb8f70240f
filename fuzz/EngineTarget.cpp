// The engine with every mode and keyword option taken from the input, over the
// rest of the input as a file. Every output line must be one row of seven
// fields, with no more rows than hits, line numbers within the file and cut
// fields within 256 bytes.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/ResultCode.h"
#include "fuzz/FuzzSupport.h"
#include "model/CsvLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t modeByte = in.Byte();
  const char mode[4] = {static_cast<char>('0' + modeByte % 4), (modeByte & 4) ? '1' : '0', '1', 0};
  const bool pathDelimiters = modeByte & 8;
  const auto encoding = (modeByte & 16) ? platform::EncodingChoice::Cp932 : platform::EncodingChoice::Auto;
  std::string keywords, options;
  for (int k = 1 + in.Byte() % 4; k > 0; --k) {
    const std::uint8_t optionByte = in.Byte();
    std::string_view keyword = in.Take(in.Byte() % 24);
    if (!options.empty()) {  // an empty keyword still has its place
      keywords += '\n';
      options += '\n';
    }
    for (char c : keyword) keywords += c == 0 ? 'x' : c;
    options += fuzz::OptionToken(optionByte);
  }
  std::string_view text = in.Rest();
  fuzz::WriteFile(fuzz::ScratchPath(0), text);
  fuzz::WriteFile(fuzz::ScratchPath(1), "");

  std::uint32_t hits = 0;
  int rc = ZorbSearchFile(fuzz::ScratchPath(0).c_str(), mode, keywords.c_str(), options.c_str(),
                          fuzz::ScratchPath(1).c_str(), pathDelimiters ? kPathDelimiters : kGeneralDelimiters,
                          &hits, encoding);
  fuzz::Check(rc == kZorbOk || rc == kZorbInvalidCall || rc == kZorbNoMemory || rc == kZorbFileMissing ||
                  rc == kZorbCannotOpen,
              "engine result code");
  if (rc != kZorbOk) return 0;

  std::size_t breaks = 0;
  for (char c : text) breaks += c == '\r' || c == '\n';
  const std::string output = fuzz::ReadFile(fuzz::ScratchPath(1));
  std::vector<std::string> fields;
  std::uint32_t rows = 0;
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = output.find('\n', start);
    fuzz::Check(end != std::string::npos, "output ends inside a row", output);
    std::string_view line(output.data() + start, end - start);
    fuzz::Check(line.find('\r') == std::string_view::npos, "line break inside a row", line);
    SplitCsvLine(line, fields, ",");
    fuzz::Check(fields.size() == 7, "row without seven fields", line);
    fuzz::Check(fields[1].size() <= 256 && fields[6].size() <= 256, "field past the cut", line);
    const long number = std::strtol(fields[0].c_str(), nullptr, 10);
    fuzz::Check(number >= 1 && static_cast<std::size_t>(number) <= breaks + 1, "line number outside the file",
                line);
    ++rows;
    start = end + 1;
  }
  fuzz::Check(rows == hits, "rows and hits differ", output);
  return 0;
}
