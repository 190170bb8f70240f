// The platform layer: code page conversion, named flags, files, temp names.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/BinaryFile.h"
#include "platform/CodePage.h"
#include "platform/NamedFlag.h"
#include "platform/PathNames.h"
#include "platform/RunProgram.h"
#include "platform/TempFile.h"

using platform::BinaryFile;
using platform::CodePage;
using platform::NamedFlag;
using platform::ReadStatus;

namespace {

// Each case is checked both ways: the bytes decode to the code points, the code points encode back
// to the same bytes, and the completion flag must come back true.
TEST(CodePage, KnownCharacters) {
  const struct {
    std::string cp932;
    std::u32string unicode;
  } cases[] = {
      {"abc", U"abc"},
      {"\x82\xA0", U"\u3042"},          // hiragana a
      {"\xB1", U"\uFF71"},              // half-width katakana a
      {"\x95\x5C", U"\u8868"},          // trail byte 0x5C
      {"\x83\x6F", U"\u30D0"},          // katakana ba
      {"\\", U"\\"},
      {"\x81\x40", U"\u3000"},          // ideographic space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePage::ToUnicode(c.cp932), c.unicode) << c.cp932;
    // The flag starts false, so the check below only passes if FromUnicode itself sets it to true.
    bool complete = false;
    EXPECT_EQ(CodePage::FromUnicode(c.unicode, &complete), c.cp932);
    EXPECT_TRUE(complete);
  }
}

TEST(CodePage, UndecodableBytesRoundTripThroughEscapes) {
  // A lone lead byte, a lead byte before a control byte, an unassigned code.
  const std::string bad = std::string("a\x82") + "\x01" + "\x85\x40" + "\x82";
  // The lone lead byte at index 1 cannot be decoded, so it becomes one code point at kEscapeBase
  // plus the byte value; FromUnicode turns each such escape back into its raw byte, which makes
  // the round trip exact.
  std::u32string u = CodePage::ToUnicode(bad);
  EXPECT_EQ(u[1], CodePage::kEscapeBase + 0x82);
  EXPECT_EQ(CodePage::FromUnicode(u), bad);
}

TEST(CodePage, AnyBytesRoundTrip) {
  // The fixed seed gives the same bytes on every run. Each of the 200 rounds of 64 arbitrary bytes
  // must survive both the UTF-32 path and the UTF-8 path unchanged.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    for (int i = 0; i < 64; ++i) bytes += static_cast<char>(rng() & 0xFF);
    EXPECT_EQ(CodePage::FromUnicode(CodePage::ToUnicode(bytes)), bytes);
    EXPECT_EQ(CodePage::FromUtf8(CodePage::ToUtf8(bytes)), bytes);
  }
}

TEST(CodePage, UnencodableCharactersAreReported) {
  // The flag starts true, so a false result can only come from the call.
  bool complete = true;
  // A character outside the code page is written as '?' and clears the flag; in the last check,
  // the invalid UTF-8 byte 0xFF decodes as U+FFFD.
  EXPECT_EQ(CodePage::FromUnicode(U"a\U0001F600b", &complete), "a?b");
  EXPECT_FALSE(complete);
  EXPECT_EQ(CodePage::FromUtf8("\xE3\x81\x82"), "\x82\xA0");
  EXPECT_EQ(CodePage::Utf8ToUtf32("a\xFF" "b"), U"a\uFFFDb");
}

TEST(NamedFlag, ManualResetByName) {
  // Handles opened under the same name share one flag, so setting it through b shows through a.
  NamedFlag a = NamedFlag::Create("test flag");
  EXPECT_FALSE(a.IsSet());
  NamedFlag b = NamedFlag::OpenOrCreate("test flag");
  b.Set();
  EXPECT_TRUE(a.IsSet());
  EXPECT_TRUE(a.IsSet());  // stays set: manual reset
  EXPECT_TRUE(NamedFlag::OpenOrCreate("test flag").IsSet());
  // Create on a name that already exists resets the shared flag, and every open handle sees the
  // reset.
  NamedFlag::Create("test flag");  // re-creating clears
  EXPECT_FALSE(b.IsSet());
  EXPECT_FALSE(NamedFlag::OpenOrCreate("another flag").IsSet());
  // A default-constructed flag is tied to no name and reports itself invalid.
  EXPECT_FALSE(NamedFlag().IsValid());
}

// Writes the given bytes to a new temp file and unlinks it in the destructor, so the file is
// removed even when an ASSERT returns early.
class TempPath {
 public:
  explicit TempPath(const std::string& bytes) : m_path(platform::TempFile::Create("BMS")) {
    std::ofstream(m_path, std::ios::binary) << bytes;
  }
  ~TempPath() { ::unlink(m_path.c_str()); }
  const char* c_str() const { return m_path.c_str(); }

 private:
  std::string m_path;
};

// Given to SetOpenFunction, it makes every open fail with -1, so ReadAll reports CannotOpen rather
// than a missing file.
int Refuse(const char*) { return -1; }

TEST(BinaryFile, ReadStatuses) {
  TempPath file(std::string("ab\0cd", 5));
  char* buf = nullptr;
  std::uint32_t len = 0;
  ASSERT_EQ(BinaryFile::ReadAll(file.c_str(), &buf, &len), ReadStatus::Ok);
  EXPECT_EQ(len, 5u);
  EXPECT_EQ(std::string(buf, 5), std::string("ab\0cd", 5));
  // ReadAll puts a terminating zero one byte past the length; the caller releases the buffer with
  // std::free.
  EXPECT_EQ(buf[5], '\0');
  std::free(buf);

  // A missing path gives NoStatus, which is kept apart from CannotOpen, and buf stays null.
  EXPECT_EQ(BinaryFile::ReadAll("/nonexistent/x", &buf, &len), ReadStatus::NoStatus);
  EXPECT_EQ(buf, nullptr);
  BinaryFile::SetOpenFunction(Refuse);
  EXPECT_EQ(BinaryFile::ReadAll(file.c_str(), &buf, &len), ReadStatus::CannotOpen);
  // Passing nullptr restores the default open, so later reads work normally.
  BinaryFile::SetOpenFunction(nullptr);

  unsigned char prefix[3];
  std::size_t got = 0;
  EXPECT_EQ(BinaryFile::ReadPrefix(file.c_str(), 3, prefix, &got), ReadStatus::Ok);
  EXPECT_EQ(got, 3u);
  // Asking for more bytes than the file holds still succeeds; got reports the 5 bytes actually
  // read.
  EXPECT_EQ(BinaryFile::ReadPrefix(file.c_str(), 500, prefix, &got), ReadStatus::Ok);
  EXPECT_EQ(got, 5u);
}

TEST(BinaryFile, LargeFileBuffer) {
  // 9u << 20 is 9 × 1048576 = 9437184 bytes. The distinct last byte shows that the buffer reaches
  // the file's end.
  std::string big(9u << 20, 'x');
  big[big.size() - 1] = 'y';
  TempPath file(big);
  char* buf = nullptr;
  std::uint32_t len = 0;
  ASSERT_EQ(BinaryFile::ReadAll(file.c_str(), &buf, &len), ReadStatus::Ok);
  EXPECT_EQ(len, big.size());
  EXPECT_EQ(buf[len - 1], 'y');
  EXPECT_EQ(buf[len], '\0');
  std::free(buf);
}

// The new bytes and mode replace the file as a whole; a file that cannot be
// written leaves nothing behind.
TEST(BinaryFile, WriteReplacing) {
  TempPath file("old contents, longer than the new");
  const std::string path = file.c_str();
  ASSERT_TRUE(BinaryFile::WriteReplacing(path, std::string("new\0", 4), 0750));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("new\0", 4));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  // After a successful write, no file named path plus ".new" is left next to the target.
  EXPECT_NE(::access((path + ".new").c_str(), F_OK), 0);

  // The directory does not exist, so the write fails, returns false and leaves no ".new" file
  // behind.
  EXPECT_FALSE(BinaryFile::WriteReplacing("/nonexistent/korvane/file", "x"));
  EXPECT_NE(::access("/nonexistent/korvane/file.new", F_OK), 0);
}

TEST(TempFile, PrefixAndFullPath) {
  std::string a = platform::TempFile::Create("BMS");
  std::string b = platform::TempFile::Create("BMS");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.front(), '/');
  EXPECT_EQ(a.substr(a.rfind('/') + 1, 3), "BMS");
  EXPECT_EQ(::access(a.c_str(), F_OK), 0);
  ::unlink(a.c_str());
  ::unlink(b.c_str());
}

TEST(TempFile, FolderFromTmpdir) {
  // TMPDIR is saved here and restored below, so later tests see the original environment.
  const char* saved = std::getenv("TMPDIR");
  const std::string before = saved ? saved : "";
  const struct {
    const char* tmpdir;  // nullptr: unset
    const char* folder;
  } cases[] = {
      {nullptr, "/tmp"}, {"", "/tmp"}, {"/var/tmp/", "/var/tmp"}, {"/", "/"}, {"relative/tmp", "/tmp"},
  };
  for (const auto& c : cases) {
    if (c.tmpdir)
      ::setenv("TMPDIR", c.tmpdir, 1);
    else
      ::unsetenv("TMPDIR");
    EXPECT_EQ(platform::TempFile::Folder(), c.folder) << (c.tmpdir ? c.tmpdir : "(unset)");
  }
  if (saved)
    ::setenv("TMPDIR", before.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(PathNames, FullAndExisting) {
  // FullPath resolves "." and ".." without the path having to exist; ExistingPath returns an empty
  // string for a missing path.
  EXPECT_EQ(platform::PathNames::FullPath("/a/b/../c/./d"), "/a/c/d");
  std::string here = platform::PathNames::FullPath(".");
  EXPECT_EQ(here.front(), '/');
  EXPECT_EQ(platform::PathNames::ExistingPath("/nonexistent/korvane"), "");
  EXPECT_EQ(platform::PathNames::ExistingPath("/tmp/../tmp"), "/tmp");
}

}  // namespace

// A stop flag set while the program runs kills it, also when the program
// has closed its standard error and only the wait for its end is left.
TEST(RunProgram, StopFlagKillsTheProgram) {
  // exec: the shell becomes the program, so no orphaned child keeps the test's output open.
  for (const char* script : {"exec sleep 30", "exec 2>&-; exec sleep 30"}) {
    std::atomic<bool> stop{false};
    // After 100 ms the thread sets the flag while RunProgram is blocked. RunProgram must notice it
    // and return kProgramStopped instead of waiting out the 30 seconds.
    std::thread setter([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      stop = true;
    });
    EXPECT_EQ(platform::RunProgram({"sh", "-c", script}, "", nullptr, &stop), platform::kProgramStopped) << script;
    setter.join();
  }
  // With a flag that is never set, the program runs to its end: "input" is fed to its standard
  // input, its standard error is captured into errors, and its exit status 3 is returned.
  std::atomic<bool> never{false};
  std::string errors;
  EXPECT_EQ(platform::RunProgram({"sh", "-c", "cat >/dev/null; echo no >&2; exit 3"}, "input", &errors, &never), 3);
  EXPECT_EQ(errors, "no\n");
}
