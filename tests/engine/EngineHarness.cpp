#include "EngineHarness.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/ZorbSearch.h"
#include "platform/TempFile.h"

namespace enginetest {
namespace {

std::string Join(const std::vector<Keyword>& keywords, bool options) {
  std::string out;
  for (const Keyword& k : keywords) {
    if (!out.empty()) out += '\n';
    out += options ? k.options : k.text;
  }
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename Call>
Outcome Run(Call call) {
  Outcome o;
  std::string out = platform::TempFile::Create("BMS");
  o.rc = call(out.c_str(), &o.hits);
  o.raw = ReadAll(out);
  ::unlink(out.c_str());
  std::size_t start = 0;
  while (start < o.raw.size()) {
    std::size_t end = o.raw.find('\n', start);
    if (end == std::string::npos) end = o.raw.size();
    o.rows.push_back(SplitOutputLine(o.raw.substr(start, end - start)));
    start = end + 1;
  }
  return o;
}

}  // namespace

std::vector<std::string> Outcome::LineWords() const {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.at(0) + ":" + r.at(1));
  return out;
}

std::vector<std::string> SplitOutputLine(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    std::string field;
    if (line[i] != '"') return {};  // every field is quoted
    ++i;
    while (i < line.size()) {
      if (line[i] == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      field += line[i++];
    }
    fields.push_back(field);
    if (i < line.size() && line[i] == ',') ++i;
  }
  return fields;
}

Outcome Search(const std::string& text, const std::vector<Keyword>& keywords,
               const std::string& mode, bool pathDelimiters) {
  std::string kw = Join(keywords, false), op = Join(keywords, true);
  return Run([&](const char* out, std::uint32_t* hits) {
    return ZorbSearchText(text.c_str(), mode.c_str(), kw.c_str(), op.c_str(), out,
                          pathDelimiters ? kPathDelimiters : kGeneralDelimiters, hits);
  });
}

Outcome SearchFile(const std::string& path, const std::vector<Keyword>& keywords,
                   const std::string& mode, platform::EncodingChoice encoding) {
  std::string kw = Join(keywords, false), op = Join(keywords, true);
  return Run([&](const char* out, std::uint32_t* hits) {
    return ZorbSearchFile(path.c_str(), mode.c_str(), kw.c_str(), op.c_str(), out,
                          kGeneralDelimiters, hits, encoding);
  });
}

TempText::TempText(const std::string& bytes) : m_path(platform::TempFile::Create("BMS")) {
  std::ofstream(m_path, std::ios::binary) << bytes;
}

TempText::~TempText() { ::unlink(m_path.c_str()); }

}  // namespace enginetest
