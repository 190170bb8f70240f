#pragma once
// Shared by the command-thread tests: a scratch folder filled with bytes, a
// reporter that records what the thread shows, and recorded message boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "framework/MessageBox.h"
#include "model/DisplayedItems.h"
#include "platform/CodePage.h"
#include "platform/StopToken.h"
#include "search/CommandReporter.h"

namespace searchtest {

inline std::string Cp932(const std::string& utf8) { return platform::CodePage::FromUtf8(utf8); }
inline std::string Utf8(const std::string& cp932) { return platform::CodePage::ToUtf8(cp932); }

// A folder of its own, removed with everything in it.
class Scratch {
 public:
  Scratch() {
    char tmpl[] = "/tmp/korvane-search-test-XXXXXX";
    m_dir = ::mkdtemp(tmpl);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // rel is UTF-8 with '/' between folders; missing folders are made.
  std::string Write(const std::string& rel, const std::string& bytes) const {
    std::string path = Path(rel);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string MakeDir(const std::string& rel) const {
    std::filesystem::create_directories(Path(rel));
    return Path(rel);
  }
  std::string Path(const std::string& rel) const { return m_dir + "/" + rel; }
  const std::string& Dir() const { return m_dir; }

  // Names in a folder that start with prefix.
  std::vector<std::string> NamesStartingWith(const std::string& rel, const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Path(rel))) {
      std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

 private:
  std::string m_dir;
};

// What the display showed at one refresh.
struct Shown {
  std::string status, currentFile, done;  // UTF-8 for readable failures
  std::uint32_t startTime, nowTime;
  std::uint64_t totalBytes, doneBytes;
  std::int32_t timing;
};

class RecordingReporter : public CommandReporter {
 public:
  bool IsAlive() const override { return alive; }
  ProgressFields& Fields() override { return fields; }
  void Refresh() override {
    refreshes.push_back({Utf8(fields.m_strStatus), Utf8(fields.m_strCurrentFile), Utf8(fields.m_strDone),
                         fields.m_nStartTime, fields.m_nNowTime, fields.m_nTotalBytes,
                         fields.m_nDoneBytes, fields.m_bTiming});
    if (onRefresh) onRefresh(refreshes.back());
  }
  void Finished() override { ++finished; }
  void FileSkipped(const std::string& path, SkipReason reason) override {
    skipped.push_back({path, reason});
    if (reason == SkipReason::NameHasNoCp932Form) unrepresentable.push_back(path);
    if (reason == SkipReason::TooLarge) tooLarge.push_back(path);
  }
  void IgnoreFilesUnreadable(const std::string& why) override { ignoreProblems.push_back(why); }

  // The refreshes whose status starts with prefix (UTF-8).
  std::vector<Shown> WithStatus(const std::string& prefix) const {
    std::vector<Shown> out;
    for (const Shown& s : refreshes)
      if (s.status.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
  }

  bool alive = true;
  ProgressFields fields;
  std::vector<Shown> refreshes;
  int finished = 0;
  std::vector<std::string> unrepresentable;
  std::vector<std::string> tooLarge, ignoreProblems;
  std::vector<SkippedFile> skipped;
  std::function<void(const Shown&)> onRefresh;
};

struct Message {
  std::string text;  // UTF-8
  unsigned style;
};

// Clean shared state for each test: no rows counted, message boxes recorded
// and answered by `answer`.
class SearchTest : public testing::Test {
 protected:
  void SetUp() override { g_nDisplayedItems = 0; }

  std::vector<Message> m_messages;
  std::function<int(const std::string& utf8Text)> answer = [](const std::string&) { return IDOK; };
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned style) {
    m_messages.push_back({Utf8(text), style});
    return answer(Utf8(text));
  }};
};

}  // namespace searchtest
