// Engine throughput over a generated 64 MiB C-like text. Every case writes
// its output file, as the program does, so the cost of hits is counted too.
//
//   engine_bench [benchmark flags]        run the cases
//   engine_bench --generate PATH [MIB]    only write the text (default 64 MiB)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/SourceText.h"
#include "engine/api/ZorbSearch.h"
#include "platform/TempFile.h"

namespace {

constexpr std::size_t kTextBytes = std::size_t{64} << 20;
// The same text cut into pieces of about this size, at line ends.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

// The text (whole and in pieces) and the output file, made on first use so
// that a filtered run that selects nothing writes nothing.
class BenchFiles {
 public:
  static BenchFiles& Get() {
    static BenchFiles files;
    return files;
  }
  ~BenchFiles() { Remove(); }

  bool Ready() {
    if (!m_tried) {
      m_tried = true;
      m_ok = Make();
    }
    return m_ok;
  }
  void Remove() {
    for (const std::string& piece : m_pieces) ::unlink(piece.c_str());
    if (!m_folder.empty()) ::rmdir(m_folder.c_str());
    if (!m_source.empty()) ::unlink(m_source.c_str());
    if (!m_output.empty()) ::unlink(m_output.c_str());
    m_pieces.clear();
    m_folder.clear();
    m_source.clear();
    m_output.clear();
  }
  const std::string& Source() const { return m_source; }
  const std::vector<std::string>& Pieces() const { return m_pieces; }
  const std::string& Output() const { return m_output; }
  std::int64_t Size() const { return m_size; }

 private:
  static bool WriteBytes(const std::string& path, const char* data, std::size_t n) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, n, f) == n;
    return std::fclose(f) == 0 && written;
  }

  bool Make() {
    const std::string text = bench::GenerateSourceText(kTextBytes);
    m_size = static_cast<std::int64_t>(text.size());
    m_source = platform::TempFile::Create("korvane-bench-text-");
    m_output = platform::TempFile::Create("korvane-bench-out-");
    if (m_source.empty() || m_output.empty()) return false;
    if (!WriteBytes(m_source, text.data(), text.size())) return false;

    std::string folder = platform::TempFile::Folder() + "/korvane-bench-pieces-XXXXXX";
    if (!::mkdtemp(folder.data())) return false;
    m_folder = folder;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = std::min(text.size(), at + kPieceBytes);
      const std::size_t lf = text.find('\n', end);
      end = lf == std::string::npos ? text.size() : lf + 1;
      m_pieces.push_back(m_folder + "/" + std::to_string(m_pieces.size()) + ".c");
      if (!WriteBytes(m_pieces.back(), text.data() + at, end - at)) return false;
      at = end;
    }
    return true;
  }

  bool m_tried = false;
  bool m_ok = false;
  std::string m_source, m_output, m_folder;
  std::vector<std::string> m_pieces;
  std::int64_t m_size = 0;
};

struct Case {
  const char* name;
  const char* mode;
  std::vector<std::string> keywords;
  const char* option;  // the same for every keyword
  bool pieces = false;  // search the text's pieces one file after another
};

std::vector<std::string> RareWords(std::size_t n) {
  return std::vector<std::string>(std::begin(bench::kRareWords), std::begin(bench::kRareWords) + n);
}

std::string JoinLines(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += '\n';
    out += item;
  }
  return out;
}

void RunCase(benchmark::State& state, const Case& c) {
  BenchFiles& files = BenchFiles::Get();
  if (!files.Ready()) {
    state.SkipWithError("cannot write the benchmark text");
    return;
  }
  const std::string keywords = JoinLines(c.keywords);
  const std::string options = JoinLines(std::vector<std::string>(c.keywords.size(), c.option));
  const std::vector<std::string> whole{files.Source()};
  const std::vector<std::string>& paths = c.pieces ? files.Pieces() : whole;
  std::uint64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::string& path : paths) {
      std::uint32_t fileHits = 0;
      const int rc = ZorbSearchFile(path.c_str(), c.mode, keywords.c_str(), options.c_str(),
                                    files.Output().c_str(), kGeneralDelimiters, &fileHits);
      if (rc != 0) {
        state.SkipWithError(("engine result " + std::to_string(rc)).c_str());
        return;
      }
      hits += fileHits;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * files.Size());
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["files"] = static_cast<double>(paths.size());
}

void RegisterCases() {
  // Mode 001: plain text, keyword hits, output file. 000 shows what writing
  // the output costs; files_64k what each file's set-up, reading and output
  // file cost.
  static const std::vector<Case> cases = {
      {"plain/1", "001", RareWords(1), "00000000"},
      {"plain/5", "001", RareWords(5), "00000000"},
      {"plain/20", "001", RareWords(20), "00000000"},
      {"ignore_case/1", "001", {"ZEPHYRquota"}, "01000000"},
      {"whole_word/1", "001", {"zephyrQuota"}, "00010000"},
      {"wildcard/1", "001", {"zephyr*Quota"}, "00000100"},
      {"count_only/1", "000", RareWords(1), "00000000"},
      {"files_64k/1", "001", RareWords(1), "00000000", true},
  };
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { RunCase(state, c); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)  // a handful of passes over 64 MiB; a slow case runs once
        ->UseRealTime();
  }
}

int Generate(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: engine_bench --generate PATH [MIB]\n");
    return 2;
  }
  std::size_t bytes = kTextBytes;
  if (argc == 4) {
    const long mib = std::strtol(argv[3], nullptr, 10);
    if (mib <= 0 || mib > 3000) {
      std::fprintf(stderr, "engine_bench: size must be 1 to 3000 MiB\n");
      return 2;
    }
    bytes = static_cast<std::size_t>(mib) << 20;
  }
  if (!bench::WriteSourceFile(argv[2], bytes)) {
    std::fprintf(stderr, "engine_bench: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--generate") == 0) return Generate(argc, argv);
  RegisterCases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BenchFiles::Get().Remove();
  return 0;
}
