/*
 * Tests the dialog that chooses where replaced files are saved, and the folder-path helpers behind
 * it. Each dialog test sets m_files and m_strFolder, queues a DialogAnswers callback that works
 * the controls once DoModal shows the dialog, then checks m_nMode, m_destinations, the folders on
 * disk and the texts MessageRecorder kept. Yes/no questions such as creating a folder take their
 * answers from m_messages.answers. When OK is refused, a message is shown and the dialog does not
 * close as accepted.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "DialogAnswers.h"
#include "ReplaceTestSupport.h"
#include "framework/AfxIds.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "replace/CSaveReplacedDlg.h"
#include "replace/FolderPath.h"

namespace {

using Dlg = CSaveReplacedDlg;

class SaveReplacedDlgTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  std::string Path(const QString& relative) const { return QDir(m_dir.path()).filePath(relative).toStdString(); }

  // Runs the dialog: with a folder, chooses the other-folder mode and types
  // it; then presses OK. True when the dialog closed with OK.
  bool Run(Dlg& dialog, const std::string* folder) {
    // The callback runs inside DoModal, so the folder pointer only needs to live until Run
    // returns. A null folder leaves the overwrite mode that the dialog starts in.
    m_modal.modal.push_back([folder](QDialog& d) {
      if (folder) {
        Control<QRadioButton>(&d, Dlg::IDC_OTHER_FOLDER)->click();
        Control<QLineEdit>(&d, Dlg::IDC_FOLDER)->setText(QString::fromStdString(*folder));
      }
      Control<QPushButton>(&d, IDOK_CONTROL)->click();
      // After a refused OK the dialog's result is still not Accepted, which makes Run return
      // false.
      return d.result();
    });
    return DoModal(dialog) == QDialog::Accepted;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const ShownMessage& m : m_messages.shown) out.push_back(m.text);
    return out;
  }

  QTemporaryDir m_dir;
  MessageRecorder m_messages;
  DialogAnswers m_modal;
};

TEST_F(SaveReplacedDlgTest, OverwriteGivesTheFilesThemselvesEvenWithSharedNames) {
  Dlg dialog;
  // Both files are named a.txt, yet overwriting raises no name clash because each file is its own
  // destination.
  dialog.m_files = {"/p/x/a.txt", "/p/y/a.txt"};
  dialog.m_strFolder = "/p";
  m_modal.modal.push_back([](QDialog& d) {
    // The folder is for the other mode only.
    EXPECT_TRUE(Control<QRadioButton>(&d, Dlg::IDC_OVERWRITE)->isChecked());
    EXPECT_FALSE(Control<QLineEdit>(&d, Dlg::IDC_FOLDER)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&d, Dlg::IDC_BROWSE)->isEnabled());
    Control<QRadioButton>(&d, Dlg::IDC_OTHER_FOLDER)->click();
    EXPECT_TRUE(Control<QLineEdit>(&d, Dlg::IDC_FOLDER)->isEnabled());
    Control<QRadioButton>(&d, Dlg::IDC_OVERWRITE)->click();
    Control<QPushButton>(&d, IDOK_CONTROL)->click();
    return d.result();
  });
  ASSERT_EQ(DoModal(dialog), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nMode, Dlg::modeOverwrite);
  EXPECT_EQ(dialog.m_destinations, dialog.m_files);
  // Overwriting asks nothing, not even about a folder.
  EXPECT_TRUE(m_messages.shown.empty());
}

TEST_F(SaveReplacedDlgTest, MissingFolderAndParentAreCreatedOnceWithDoubledSeparatorDropped) {
  Dlg dialog;
  dialog.m_files = {"/p/x/a.txt", "/p/y/b.txt"};
  // The two trailing separators are dropped: the destinations below end in "/a.txt", not
  // "///a.txt".
  const std::string typed = Path(QStringLiteral("new/inner")) + "//";
  // This single IDOK answers the one create-folder question, although both new and new/inner are
  // missing.
  m_messages.answers = {IDOK};
  ASSERT_TRUE(Run(dialog, &typed));
  EXPECT_EQ(Texts(), std::vector<std::string>{LoadString(ids::AskCreateFolder)});
  EXPECT_EQ(m_messages.shown[0].style, static_cast<unsigned>(MB_OKCANCEL | MB_ICONINFORMATION));
  const std::string inner = Path(QStringLiteral("new/inner"));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(inner)).isDir());
  // With no search folder set, each file goes straight into the typed folder under its own name.
  EXPECT_EQ(dialog.m_destinations, (std::vector<std::string>{inner + "/a.txt", inner + "/b.txt"}));
}

TEST_F(SaveReplacedDlgTest, RefusedFoldersKeepTheDialogOpen) {
  // A plain file named "plain" stands where a folder would have to be created.
  WriteBytes(Path(QStringLiteral("plain")), "x");
  struct Case {
    const char* name;
    std::string folder;
    std::vector<std::string> files;
    std::vector<int> answers;
    std::vector<std::string> messages;
  };
  const std::string missing = Path(QStringLiteral("missing"));
  const std::vector<std::string> twoFiles = {"/p/x/a.txt", "/p/y/b.txt"};
  // Whitespace alone counts as no folder and asks nothing. A clash lists each clashing path after
  // a newline and asks nothing, which is why that case queues no answers.
  const std::vector<Case> cases = {
      {"blank folder", "  \t", twoFiles, {}, {LoadString(ids::NoSaveFolder)}},
      {"creation declined", missing, twoFiles, {IDCANCEL}, {LoadString(ids::AskCreateFolder)}},
      {"a file in the way", Path(QStringLiteral("plain")), twoFiles, {IDOK},
       {LoadString(ids::AskCreateFolder), LoadString(ids::CannotCreateFolder)}},
      {"same file name twice", missing, {"/p/x/a.txt", "/p/b.txt", "/p/y/a.txt"}, {},
       {FormatString(ids::SameFileNames, {"\n/p/x/a.txt\n/p/y/a.txt"})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty record and its own answers.
    m_messages.shown.clear();
    m_messages.answers.assign(c.answers.begin(), c.answers.end());
    Dlg dialog;
    dialog.m_files = c.files;
    EXPECT_FALSE(Run(dialog, &c.folder));
    EXPECT_EQ(Texts(), c.messages);
    // Holds in every case, including the clash case where the folder is missing, so no refused OK
    // creates a folder.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
  }
}

// Into another folder, files keep their places below the search folder
// (the box starts checked when there is one), so two files of one name do
// not meet; a file from elsewhere goes to the folder itself. Unchecked, the
// tree is flattened and the guard against shared names applies.
TEST_F(SaveReplacedDlgTest, OtherFolderKeepsTheFoldersBelowTheSearchFolder) {
  const std::vector<std::string> files = {"/p/x/a.txt", "/p/y/a.txt", "/p/y/z/b.txt", "/q/c.txt"};
  const std::string out = Path(QStringLiteral("out"));
  m_messages.answers = {IDOK};
  Dlg keep;
  keep.m_files = files;
  // The trailing slash is accepted. Files below /p keep their relative paths, so /p/y/z/b.txt goes
  // to out/y/z/b.txt, and /q/c.txt, which is outside /p, goes to out/c.txt.
  keep.m_strFolder = "/p/";
  m_modal.modal.push_back([&out](QDialog& d) {
    auto* box = Control<QCheckBox>(&d, Dlg::IDC_KEEP_FOLDERS);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());  // overwriting keeps every place anyway
    Control<QRadioButton>(&d, Dlg::IDC_OTHER_FOLDER)->click();
    EXPECT_TRUE(box->isEnabled());
    Control<QLineEdit>(&d, Dlg::IDC_FOLDER)->setText(QString::fromStdString(out));
    Control<QPushButton>(&d, IDOK_CONTROL)->click();
    return d.result();
  });
  ASSERT_EQ(DoModal(keep), QDialog::Accepted);
  EXPECT_EQ(keep.m_destinations,
            (std::vector<std::string>{out + "/x/a.txt", out + "/y/a.txt", out + "/y/z/b.txt", out + "/c.txt"}));
  // The folders for the kept places are created as well, out/y along the way to out/y/z.
  for (const char* folder : {"out/x", "out/y/z"})
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path(QString::fromUtf8(folder)))).isDir()) << folder;
  // All of those folders are created after a single question.
  EXPECT_EQ(Texts(), std::vector<std::string>{LoadString(ids::AskCreateFolder)});

  m_messages.shown.clear();
  Dlg flat;
  flat.m_files = files;
  // Without the trailing slash the search folder works the same, but with the box unchecked both
  // a.txt files flatten to out/a.txt, so the clash message comes up. The b.txt and c.txt files do
  // not clash.
  flat.m_strFolder = "/p";
  m_modal.modal.push_back([&out](QDialog& d) {
    Control<QRadioButton>(&d, Dlg::IDC_OTHER_FOLDER)->click();
    Control<QCheckBox>(&d, Dlg::IDC_KEEP_FOLDERS)->setChecked(false);
    Control<QLineEdit>(&d, Dlg::IDC_FOLDER)->setText(QString::fromStdString(out));
    Control<QPushButton>(&d, IDOK_CONTROL)->click();
    return d.result();
  });
  EXPECT_NE(DoModal(flat), QDialog::Accepted);
  EXPECT_EQ(Texts(), std::vector<std::string>{FormatString(ids::SameFileNames, {"\n/p/x/a.txt\n/p/y/a.txt"})});
}

TEST(FolderPathTest, PathBelowFolderNeedsAWholeFolderName) {
  const struct {
    const char *folder, *path, *below;
  } cases[] = {
      {"/p", "/p/x/a.txt", "x/a.txt"},   {"/p/", "/p/a.txt", "a.txt"},   {"/p//", "/p//a.txt", "a.txt"},
      {"/p/x", "/p/xy/a.txt", ""},       {"/p", "/q/a.txt", ""},          {"/p", "/p", ""},
      {"", "/p/a.txt", ""},              {"/", "/a/b", "a/b"},
  };
  // The result is the path below the folder, or empty when there is none. A partial folder name
  // ("/p/x" against "/p/xy"), the folder itself, and an empty folder all give "".
  for (const auto& c : cases) EXPECT_EQ(PathBelowFolder(c.folder, c.path), c.below) << c.folder << " " << c.path;
}

TEST(FolderPathTest, WalksFromTheRootAndFailsOnAFile) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  std::string built;
  // Repeated separators collapse, and the built path ends with one separator.
  ASSERT_TRUE(CreateFolderPath(root + "//one///two", &built));
  EXPECT_EQ(built, root + "/one/two/");
  EXPECT_TRUE(QFileInfo(QString::fromStdString(root + "/one/two")).isDir());
  // Existing folders are fine; an existing file is not a folder.
  EXPECT_TRUE(CreateFolderPath(root + "/one", &built));
  WriteBytes(root + "/one/file", "");
  // A file partway along the path makes creation fail.
  EXPECT_FALSE(CreateFolderPath(root + "/one/file/three", &built));
  // Extra trailing separators on the folder collapse into one, and the root "/" is not doubled.
  EXPECT_EQ(JoinFolderAndName("/a/b//", "c.txt"), "/a/b/c.txt");
  EXPECT_EQ(JoinFolderAndName("/", "c.txt"), "/c.txt");
}

}  // namespace
