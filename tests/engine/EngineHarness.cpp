/*
 * Turns keyword lists into the mode, keyword and option strings the entry points parse, compiles
 * them into CompiledConditions, and runs a Searcher whose RowSink copies every HitRecord into
 * seven string fields. Each call compiles before it reads or searches anything, because SearchFile
 * needs the compiled conditions' placeholder to read the file. SearchToOutputFile takes the other
 * route, through ZorbSearchText and a temporary output file that is read back and then removed.
 * SearchFileRecords drives ParallelSearch on one thread and gathers the records of every outcome
 * it is handed.
 */
#include "EngineHarness.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/reading/FileText.h"
#include "engine/ResultSink.h"
#include "engine/Searcher.h"
#include "engine/SearchPlan.h"
#include "platform/TempFile.h"

namespace enginetest {
namespace {

// One line per keyword, joined by line feeds with none after the last, so {"a","0"},{"b","01"}
// with options set gives "0\n01"; an empty list gives an empty string.
std::string Join(const std::vector<Keyword>& keywords, bool options) {
  std::string out;
  for (const Keyword& k : keywords) {
    if (!out.empty()) out += '\n';
    out += options ? k.options : k.text;
  }
  return out;
}

// Reads the file as raw bytes with no newline translation; a file that cannot be opened reads as
// an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps each record as the seven fields of its output line.
class RowSink : public ResultSink {
 public:
  explicit RowSink(std::vector<std::vector<std::string>>& rows) : m_rows(rows) {}
  // The field order is fixed and the tests index into it (0 line, 1 word, 6 line text); the third
  // argument is ignored, and returning kZorbOk lets the search go on.
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    for (const HitRecord* r = records; r != records + count; ++r)
      m_rows.push_back({std::to_string(r->line), r->word, r->className, r->function, std::to_string(r->stepCount),
                        std::to_string(r->lineCount), r->lineText});
    return kZorbOk;
  }

 private:
  // Refers to the caller's vector, so the sink must not outlive it; SearchCompiled keeps both
  // inside one call.
  std::vector<std::vector<std::string>>& m_rows;
};

Outcome Failed(int rc) {
  Outcome o;
  o.rc = rc;
  return o;
}

// A parse failure returns its code before Compile runs; otherwise Compile's own result is
// returned.
int CompileKeywords(const std::vector<Keyword>& keywords, const std::string& mode, const char* delimiters,
                    CompiledConditions& conditions) {
  SearchPlan plan;
  if (int rc = ParseSearchStrings(mode.c_str(), Join(keywords, false).c_str(), Join(keywords, true).c_str(),
                                  delimiters, plan))
    return rc;
  return conditions.Compile(plan);
}

Outcome SearchCompiled(const CompiledConditions& conditions, const unsigned char* text, std::uint32_t length,
                       const RunOptions& run) {
  Outcome o;
  Searcher searcher(conditions);
  // Fast paths are switched per searcher, so one set of conditions can be run both ways.
  searcher.SetFastPaths(run.fastPaths);
  RowSink sink(o.rows);
  // The hit count is written straight into the outcome through the pointer.
  o.rc = searcher.Search(text, length, run.stop, sink, &o.hits);
  return o;
}

Outcome SearchBytes(const unsigned char* text, std::uint32_t length, const std::vector<Keyword>& keywords,
                    const std::string& mode, const char* delimiters, const RunOptions& run) {
  CompiledConditions conditions;
  if (int rc = CompileKeywords(keywords, mode, delimiters, conditions)) return Failed(rc);
  return SearchCompiled(conditions, text, length, run);
}

}  // namespace

std::vector<std::string> Outcome::LineWords() const {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.at(0) + ":" + r.at(1));
  return out;
}

// Every field must open with a quote, or the whole result is empty. Inside a field a doubled quote
// gives one quote, and one comma after each field is skipped. For example "a""b","c" splits into
// a"b and c, and an empty line gives no fields.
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
    // With no comma here, the next byte must open a quote or the split fails.
    if (i < line.size() && line[i] == ',') ++i;
  }
  return fields;
}

Outcome Search(const std::string& text, const std::vector<Keyword>& keywords, const std::string& mode,
               bool pathDelimiters, const RunOptions& run) {
  // Rejected before any compiling takes place.
  if (text.empty()) return Failed(kZorbInvalidCall);  // as the text entry point
  // The string's own terminating zero ends the text.
  return SearchBytes(reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<std::uint32_t>(text.size()),
                     keywords, mode, pathDelimiters ? kPathDelimiters : kGeneralDelimiters, run);
}

Outcome SearchFile(const std::string& path, const std::vector<Keyword>& keywords, const std::string& mode,
                   platform::EncodingChoice encoding, const RunOptions& run) {
  CompiledConditions conditions;
  // The conditions come first: their placeholder decides how characters without a CP932 form are
  // read.
  if (int rc = CompileKeywords(keywords, mode, kGeneralDelimiters, conditions)) return Failed(rc);
  FileText text;
  // A read failure returns at once, with no rows and no hits.
  if (int rc = ReadSearchFile(path.c_str(), text, encoding, conditions.Placeholder())) return Failed(rc);
  return SearchCompiled(conditions, text.Bytes(), text.Length(), run);
}

OutputFile SearchToOutputFile(const std::string& text, const std::vector<Keyword>& keywords,
                              const std::string& mode) {
  OutputFile o;
  // The temporary path exists before the call; it is read and unlinked whatever the call returned.
  const std::string path = platform::TempFile::Create("BMS");
  o.rc = ZorbSearchText(text.c_str(), mode.c_str(), Join(keywords, false).c_str(), Join(keywords, true).c_str(),
                        path.c_str(), kGeneralDelimiters, &o.hits);
  o.bytes = ReadAll(path);
  ::unlink(path.c_str());
  return o;
}

TempText::TempText(const std::string& bytes) : m_path(platform::TempFile::Create("BMS")) {
  // The temporary stream is flushed and closed at the end of this statement, so the bytes are on
  // disk before Path() is used.
  std::ofstream(m_path, std::ios::binary) << bytes;
}

TempText::~TempText() { ::unlink(m_path.c_str()); }

FileRecords SearchFileRecords(const CompiledConditions& compiled, const std::string& path, std::size_t blockBytes,
                              platform::EncodingChoice encoding) {
  FileRecords out;
  // One worker with a fresh stop token, so files are handled one after another.
  ParallelSearch search(compiled, 1, platform::StopToken::Create(), encoding);
  // Zero leaves ParallelSearch's own block size in place.
  if (blockBytes) search.SetBlockBytes(blockBytes);
  // Every path is accepted. The outcome callback keeps the first nonzero code, appends every
  // record, and returns true so the run goes on.
  search.Run({path}, [](std::size_t) { return true; }, [&](std::size_t, FileOutcome& o) {
    if (out.rc == 0) out.rc = o.rc;
    out.records.insert(out.records.end(), o.records.begin(), o.records.end());
    return true;
  });
  return out;
}

}  // namespace enginetest
