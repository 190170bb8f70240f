/*
 * These tests drive a document's save and open path through the archive. CNoteDoc serializes a
 * single string. The tests check the bytes written, the modified flag and path name, the one
 * message shown for each failure, and that saving through a symbolic link keeps the link and the
 * target's permissions. A ScopedMessageResponder in the fixture captures every message box, so
 * tests can count and compare the messages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "framework/CArchive.h"
#include "framework/CDocument.h"
#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "platform/TempFile.h"

namespace {

class CNoteDoc : public CDocument {
 public:
  std::string m_text;
  int m_deletes = 0;
  bool m_failStoring = false;

  // Throwing only while storing lets a test fail a save while opening still works.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring() && m_failStoring) throw CArchiveException(CArchiveException::generic);
    ar.Exchange(m_text);
  }
  void DeleteContents() override {
    m_text.clear();
    ++m_deletes;
  }
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DocumentTest : public testing::Test {
 protected:
  // Each test gets a fresh temporary file, which TearDown removes.
  void SetUp() override { m_path = platform::TempFile::Create("kdoc"); }
  void TearDown() override { std::remove(m_path.c_str()); }

  std::string m_path;
  std::vector<std::pair<std::string, unsigned>> m_messages;
  // Every message is answered with IDOK and recorded with its text and style.
  ScopedMessageResponder m_responder{[this](const std::string& t, unsigned s) {
    m_messages.emplace_back(t, s);
    return IDOK;
  }};
};

}  // namespace

TEST_F(DocumentTest, SaveAndOpenRoundTrip) {
  CNoteDoc saved;
  saved.m_text = "\x95\x5C";
  saved.SetModifiedFlag();
  ASSERT_TRUE(saved.OnSaveDocument(m_path));
  EXPECT_FALSE(saved.IsModified());
  // The file holds only the length byte 2 and the two text bytes.
  EXPECT_EQ(ReadBytes(m_path), std::string("\x02\x95\x5C", 3));

  CNoteDoc opened;
  opened.SetModifiedFlag();
  ASSERT_TRUE(opened.OnOpenDocument(m_path));
  EXPECT_EQ(opened.m_text, "\x95\x5C");
  EXPECT_FALSE(opened.IsModified());
  EXPECT_EQ(opened.GetPathName(), m_path);
  EXPECT_TRUE(m_messages.empty());
}

// The truncated case claims five bytes but holds two, an end-of-file error shown as bad format;
// the wide-string marker and a missing folder both give the failed-to-open text, and the path name
// stays empty each time.
TEST_F(DocumentTest, OpenFailuresAreReportedByKind) {
  struct Case {
    const char* what;
    std::string path;
    std::string bytes;
    unsigned message;
  } cases[] = {
      {"truncated", m_path, "\x05" "ab", ids::ArchiveBadFormat},
      {"wide string", m_path, "\xFF\xFE\xFF", ids::FailedToOpenDoc},
      {"missing", "/nonexistent-folder/a.kls", "", ids::FailedToOpenDoc},
  };
  for (const Case& c : cases) {
    // The temporary file is rewritten on each pass; the missing case never opens it.
    std::ofstream(m_path, std::ios::binary | std::ios::trunc) << c.bytes;
    m_messages.clear();
    CNoteDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.what;
    ASSERT_EQ(m_messages.size(), 1u) << c.what;
    EXPECT_EQ(m_messages[0].first, LoadString(c.message)) << c.what;
    EXPECT_EQ(m_messages[0].second, unsigned(MB_ICONEXCLAMATION)) << c.what;
    EXPECT_TRUE(doc.GetPathName().empty()) << c.what;
  }
}

// A throwing Serialize must leave the earlier contents and the modified flag, and a missing folder
// is reported with the ENOENT file-error text for that path.
TEST_F(DocumentTest, FailedSaveLeavesTheEarlierFileAlone) {
  std::ofstream(m_path, std::ios::binary) << "earlier";
  CNoteDoc doc;
  doc.m_text = "new";
  doc.m_failStoring = true;
  doc.SetModifiedFlag();
  EXPECT_FALSE(doc.OnSaveDocument(m_path));
  EXPECT_EQ(ReadBytes(m_path), "earlier");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(m_messages.size(), 1u);

  m_messages.clear();
  doc.m_failStoring = false;
  std::string missing = "/nonexistent-folder/a.kls";
  EXPECT_FALSE(doc.OnSaveDocument(missing));
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].first, FileErrorText(ENOENT, missing));
}

// After saving through the link, it must still be a link, and its target keeps mode 0640 and holds
// the new contents.
TEST_F(DocumentTest, SaveKeepsTheFilesPermissionsAndLinks) {
  ::chmod(m_path.c_str(), 0640);
  std::string link = m_path + ".lnk";
  ASSERT_EQ(::symlink(m_path.c_str(), link.c_str()), 0);
  CNoteDoc doc;
  doc.m_text = "v";
  ASSERT_TRUE(doc.OnSaveDocument(link));
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes(m_path), "\x01v");
  std::remove(link.c_str());
}
