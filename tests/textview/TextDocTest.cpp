/*
 * Tests CEditTextDoc on real files in a temporary folder: opening detects encoding and line-end
 * style, untouched text must save byte for byte, edits change only the bytes of new text, large
 * files load in steps yet save whole, and failures are reported without damaging the file. The
 * fixture's responder records every message text and answers with m_answer, so a test chooses how
 * a prompt is answered.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "textview/CEditTextDoc.h"
#include "textview/CLineEndScanner.h"

namespace {

class TextDocTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Opens the bytes, lets an edit happen, saves elsewhere and returns what was written.
  std::string RoundTrip(const std::string& bytes, const std::function<void(CEditTextDoc&)>& edit = {}) {
    CEditTextDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(Write("in.txt", bytes)));
    doc.FinishLoading();
    if (edit) edit(doc);
    std::string out = m_dir.filePath("out.txt").toStdString();
    EXPECT_TRUE(doc.OnSaveDocument(out));
    return Read(out);
  }

  QTemporaryDir m_dir;
  std::vector<std::string> m_messages;
  int m_answer = IDOK;
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned) {
    m_messages.push_back(text);
    return m_answer;
  }};
};

// Every CP932 lead byte with a trail byte from each trail range, half-width
// katakana, and bytes that do not decode.
std::string Cp932Sample() {
  std::string s;
  // Leads 0x81–0x9F and 0xE0–0xFC make 31 + 29 = 60 lines, each of six two-byte pairs ending in CR
  // LF.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail : {0x40, 0x5C, 0x7E, 0x80, 0x9F, 0xFC}) {
      s += static_cast<char>(lead);
      s += static_cast<char>(trail);
    }
    s += "\r\n";
  }
  for (int k = 0xA1; k <= 0xDF; ++k) s += static_cast<char>(k);
  s += "\r\n\x80\xA0\xFD\xFE\xFF|\x81\r\n?";  // a lead byte before the line end, then one at the end
  return s + "\r\n\x82";
}

TEST_F(TextDocTest, UntouchedTextIsSavedByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CP932 ranges and undecodable bytes", Cp932Sample()},
      {"UTF-8", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\n\xF0\x9F\x98\x80 emoji\n"},
      {"UTF-8 with a mark", "\xEF\xBB\xBFx\xE2\x80\x94y\r\n"},
      {"UTF-16 LE", std::string("\xFF\xFE" "a\0\r\0\n\0\xE5\x65", 10)},
      {"UTF-16 BE", std::string("\xFE\xFF\0a\0\n\x65\xE5", 8)},
      {"bytes 0", std::string("a\0b\r\n\0\0\r\nc\0", 11)},
      // Characters the text document takes for block or frame breaks, and
      // others it treats specially: U+2029, U+FDD0, U+FDD1, U+2028, U+FFFC, U+FEFF.
      {"UTF-8 break characters", "a\xE2\x80\xA9" "b\xEF\xB7\x90\xEF\xB7\x91" "c\xE2\x80\xA8\xEF\xBF\xBC\xEF\xBB\xBF\n"},
      {"UTF-16 LE break characters", std::string("\xFF\xFE" "a\0\x29\x20" "b\0\xD0\xFD\xD1\xFD\x28\x20\xFC\xFF\xFF\xFE\n\0", 20)},
      {"LF", "one\ntwo\n"},
      {"CR", "one\rtwo\r"},
      {"CR LF", "one\r\ntwo\r\n"},
      {"no line end", "just text"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundTrip(c.bytes), c.bytes) << c.name;
}

// The style found at opening decides every saved line end: the mixed file comes out all CR LF, the
// CR LF straddling the 1024-character mark is still seen as one, and a CR file keeps its empty
// last line.
TEST_F(TextDocTest, LineEndsAreSavedInTheFileStyle) {
  struct Case {
    const char* name;
    std::string bytes;
    int style;
    std::string saved;
  } cases[] = {
      {"mixed becomes CR LF", "a\nb\r\nc\rd", kLineEndMixed, "a\r\nb\r\nc\r\nd"},
      {"CR LF across 1024", std::string(1023, 'x') + "\r\n" + std::string(1200, 'y') + "\r\n", kLineEndCrLf,
       std::string(1023, 'x') + "\r\n" + std::string(1200, 'y') + "\r\n"},
      {"CR file", "a\rb\r\r", kLineEndCr, "a\rb\r\r"},
  };
  for (const Case& c : cases) {
    CEditTextDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("in.txt", c.bytes)));
    EXPECT_EQ(doc.m_nLineEndStyle, c.style) << c.name;
    EXPECT_EQ(RoundTrip(c.bytes), c.saved) << c.name;
  }
  // Lines added to a file without line ends get CR LF; to an LF file, LF.
  auto addLine = [](CEditTextDoc& doc) {
    QTextCursor cursor(doc.TextDocument());
    // Inserting at End adds one line break after the last character, so the saved bytes show how
    // that single break was encoded.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\nnew"));
  };
  EXPECT_EQ(RoundTrip("text", addLine), "text\r\nnew");
  EXPECT_EQ(RoundTrip("a\nb", addLine), "a\nb\nnew");
}

// Text inserted at the start is encoded on its own and put before the untouched original bytes,
// NUL and lone 0xFF included; in UTF-16 LE the new character goes after the byte-order mark, which
// is not part of the text.
TEST_F(TextDocTest, AnEditKeepsTheRestOfTheFileBytes) {
  std::string cp932 = std::string("\x82\xA0\0\x81\x5C\xFF\r\n", 8) + Cp932Sample();
  std::string saved = RoundTrip(cp932, [](CEditTextDoc& doc) {
    QTextCursor cursor(doc.TextDocument());
    cursor.insertText(QString::fromUtf8("先頭"));
  });
  EXPECT_EQ(saved, "\x90\xE6\x93\xAA" + cp932);

  std::string utf16(std::string("\xFF\xFE" "a\0\n\0", 6));
  saved = RoundTrip(utf16, [](CEditTextDoc& doc) { QTextCursor(doc.TextDocument()).insertText(QStringLiteral("z")); });
  EXPECT_EQ(saved, std::string("\xFF\xFE" "z\0a\0\n\0", 8));
}

// Both inputs grow to 1536 × 1024 bytes, enough that opening leaves loading unfinished with no
// modification and no undo step; saving must finish the load and write exactly the input, and the
// block count must be the LF count plus one.
TEST_F(TextDocTest, LargeTextComesInStepsAndIsWholeForSaving) {
  std::string cp932;
  for (int i = 0; cp932.size() < 1536 * 1024; ++i) cp932 += "line " + std::to_string(i) + " \x93\xFA\x96\x7B\r\n";
  // UTF-16 BE with a mark: steps must end on whole units.
  std::string utf16 = "\xFE\xFF";
  for (int i = 0; utf16.size() < 1536 * 1024; ++i) {
    for (char c : "row " + std::to_string(i)) utf16 += std::string("\0", 1) + c;
    utf16 += std::string("\x65\xE5\xD8\x3D\xDE\x00\0\n", 8);  // a kanji, an emoji, LF
  }
  for (const std::string* bytes : {&cp932, &utf16}) {
    CEditTextDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("big.txt", *bytes)));
    EXPECT_TRUE(doc.IsLoading());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.TextDocument()->isUndoAvailable());
    std::string out = m_dir.filePath("out.txt").toStdString();
    ASSERT_TRUE(doc.OnSaveDocument(out));
    EXPECT_FALSE(doc.IsLoading());
    EXPECT_TRUE(Read(out) == *bytes);
    EXPECT_EQ(doc.m_nLineEndStyle, bytes == &cp932 ? kLineEndCrLf : kLineEndLf);
    EXPECT_EQ(doc.TextDocument()->blockCount(), static_cast<int>(std::count(bytes->begin(), bytes->end(), '\n')) + 1);
  }
}

TEST_F(TextDocTest, AFailedSaveLeavesTheOldFileAndTheDocumentAsTheyWere) {
  std::string path = Write("keep.txt", "old contents\n");
  CEditTextDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  // 200000 inserted characters make the file far larger than the 64 KB limit set below, so the
  // write fails part-way.
  QTextCursor(doc.TextDocument()).insertText(QString(200000, QLatin1Char('x')));
  ASSERT_TRUE(doc.IsModified());
  // Writes beyond 64 KB fail, even for a user the permissions would let through.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // SIGXFSZ ends the process by default when a write passes the limit; ignoring it turns that into
  // a write error, and both limit and handler are restored right after.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = {64 * 1024, old.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  bool saved = doc.OnSaveDocument(path);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(saved);
  EXPECT_EQ(Read(path), "old contents\n");
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});  // no half-written file
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_NE(m_messages[0].find(LoadString(ids::FileGeneric).substr(3)), std::string::npos);
  EXPECT_TRUE(doc.IsModified());
  // 200000 inserted characters plus "old contents" (12), its line break (1) and the final
  // separator that characterCount includes (1) give 200000 + 14, so the edit survived.
  EXPECT_EQ(doc.TextDocument()->characterCount(), 200000 + 14);
}

// The emoji has no CP932 form, so each save asks once, naming the file: Cancel must leave the file
// and the modified flag alone, OK saves with "?" in its place and clears the flag.
TEST_F(TextDocTest, CharactersTheEncodingCannotHoldAreSavedOnlyWhenTheUserAgrees) {
  std::string path = Write("sjis.txt", "\x82\xA0\r\n");
  CEditTextDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  QTextCursor(doc.TextDocument()).insertText(QString::fromUtf8("😀"));
  struct Case {
    int answer;
    bool saved;
    std::string bytes;
  } cases[] = {{IDCANCEL, false, "\x82\xA0\r\n"}, {IDOK, true, "?\x82\xA0\r\n"}};
  for (const Case& c : cases) {
    m_messages.clear();
    m_answer = c.answer;
    EXPECT_EQ(doc.OnSaveDocument(path), c.saved);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("sjis.txt"), std::string::npos);
    EXPECT_EQ(Read(path), c.bytes);
    EXPECT_EQ(doc.IsModified(), !c.saved);
  }
}

TEST_F(TextDocTest, AFileThatCannotBeReadIsReported) {
  CEditTextDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument(m_dir.filePath("missing.txt").toStdString()));
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_NE(m_messages[0].find("missing.txt"), std::string::npos);
}

}  // namespace
