/*
 * Exercises CTextFile reading and writing, and the messages FileErrorText builds from errno
 * values. Reading splits on LF or CRLF, keeps a lone CR inside a line and returns a last line that
 * has no terminator. Open reports errno through its out-parameter. A write the device cannot take
 * is expected to be reported by Close.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "framework/CTextFile.h"
#include "framework/FileError.h"
#include "framework/StringTable.h"
#include "platform/TempFile.h"

namespace {

// Writes in binary mode so no line endings are translated. The ofstream temporary is closed at the
// end of its statement, before the path is returned.
std::string WriteTemp(const std::string& bytes) {
  std::string path = platform::TempFile::Create("ktf");
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(TextFile, ReadsLfAndCrLfLinesAndKeepsInnerCr) {
  std::string path = WriteTemp("a\r\n\nb\rc\n\x95\x5C\r\nlast");
  CTextFile file;
  int error = 0;
  ASSERT_TRUE(file.Open(path, CTextFile::modeRead, &error));
  std::vector<std::string> lines;
  std::string line;
  while (file.ReadLine(line)) lines.push_back(line);
  EXPECT_FALSE(file.ReadFailed());
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b\rc", "\x95\x5C", "last"}));
  std::remove(path.c_str());
}

TEST(TextFile, OpenFailureGivesErrno) {
  CTextFile file;
  int error = 0;
  EXPECT_FALSE(file.Open("/nonexistent-folder/x.csv", CTextFile::modeRead, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(file.Open("/nonexistent-folder/x.csv", CTextFile::modeCreate, &error));
  EXPECT_EQ(error, ENOENT);
}

TEST(TextFile, LostWriteIsReportedOnClose) {
  CTextFile file;
  int error = 0;
  // /dev/full opens but refuses every write with ENOSPC. The test checks for the failure from
  // Close, not from Write.
  ASSERT_TRUE(file.Open("/dev/full", CTextFile::modeCreate, &error));
  file.Write("row\r\n");
  EXPECT_FALSE(file.Close(&error));
  EXPECT_EQ(error, ENOSPC);
}

TEST(FileError, TextNamesThePathByCause) {
  struct Case {
    int error;
    unsigned id;
  } cases[] = {{ENOENT, ids::FileNotFound}, {EACCES, ids::FileAccessDenied},
               {ENOSPC, ids::FileDiskFull}, {EIO, ids::FileGeneric}};
  for (const Case& c : cases)
    EXPECT_EQ(FileErrorText(c.error, "/tmp/a.csv"), FormatString(c.id, {"/tmp/a.csv"})) << c.error;
  // rfind from position 0 checks that the message starts with the path followed by a space.
  EXPECT_EQ(FileErrorText(ENOENT, "/tmp/a.csv").rfind("/tmp/a.csv ", 0), 0u);
}
