/*
 * Tests the function search dialog. They check that the title follows the mode, and that the
 * stored file kind and mask pick the language radio and the mask box contents. They also check
 * that a language click replaces the typed mask, that OK validates folder and mask, and that an
 * empty folder defaults to the working folder. The fixture shows each dialog and drains its
 * events. Every message box is captured and answered with IDOK, so a failed check never blocks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "dialogs/CFuncSearchDlg.h"
#include "framework/AfxIds.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "ControlLookup.h"

namespace {

class FuncSearchDlgTest : public testing::Test {
 protected:
  // Shows the dialog as a modal run would.
  void Open(CFuncSearchDlg& dialog) {
    dialog.show();
    // Handles the events queued by showing, so the controls hold their initial state before the
    // test reads them.
    QApplication::processEvents();
  }
  static std::string MaskShown(CFuncSearchDlg& d) {
    return FromQString(Control<QComboBox>(&d, CFuncSearchDlg::IDC_FILE_MASK)->currentText());
  }
  static void Ok(CFuncSearchDlg& d) { Control<QPushButton>(&d, IDOK_CONTROL)->click(); }

  std::vector<std::pair<std::string, unsigned>> m_messages;
  // Records each message box's text and style; the test then compares the exact text and checks
  // that MB_OK was the only style.
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned style) {
    m_messages.push_back({text, style});
    return IDOK;
  }};
};

TEST_F(FuncSearchDlgTest, TitleByModeAndATextSearchKindBecomesCWithItsMask) {
  struct Case {
    int mode;
    int kind;
    std::string mask;
    unsigned title;
    unsigned checked;
    std::string shownMask;
  } cases[] = {
      {0, 0, "*.txt", ids::FuncSearchTitle, CFuncSearchDlg::IDC_LANG_CPP, "*.c;*.cpp;*.h"},
      {1, 3, "*.java;*.h", ids::FuncStructureTitle, CFuncSearchDlg::IDC_LANG_JAVA, "*.java;*.h"},
      {0, 2, "*.BAS", ids::FuncSearchTitle, CFuncSearchDlg::IDC_LANG_VB, "*.BAS"},
  };
  // In the first case, a remembered text kind with *.txt comes up as C with the C mask. The other
  // two cases keep their own mask, even though *.java;*.h is one of the standard masks and *.BAS
  // is not.
  for (const Case& c : cases) {
    CFuncSearchDlg d(c.mode);
    d.m_strFolder = "/tmp";
    d.m_nFileKind = c.kind;
    d.m_strFileMask = c.mask;
    Open(d);
    EXPECT_EQ(FromQString(d.windowTitle()), LoadString(c.title));
    EXPECT_TRUE(Control<QRadioButton>(&d, c.checked)->isChecked()) << c.kind;
    EXPECT_EQ(MaskShown(d), c.shownMask);
    // The six masks; a remembered one not among them (case ignored) goes on top.
    auto* masks = Control<QComboBox>(&d, CFuncSearchDlg::IDC_FILE_MASK);
    EXPECT_EQ(masks->count(), c.mask == "*.txt" || c.mask == "*.java;*.h" ? 6 : 7);
  }
}

TEST_F(FuncSearchDlgTest, ALanguageClickReplacesTheTypedMask) {
  CFuncSearchDlg d(0);
  d.m_strFolder = "/tmp";
  // Kind 1 starts on C. Later, Java is stored back as kind 3.
  d.m_nFileKind = 1;
  Open(d);
  // A hand-typed mask is lost on the next language click rather than kept.
  Control<QComboBox>(&d, CFuncSearchDlg::IDC_FILE_MASK)->setEditText(QStringLiteral("*.mine"));
  Control<QRadioButton>(&d, CFuncSearchDlg::IDC_LANG_VB)->click();
  EXPECT_EQ(MaskShown(d), "*.frm;*.bas");
  Control<QRadioButton>(&d, CFuncSearchDlg::IDC_LANG_JAVA)->click();
  EXPECT_EQ(MaskShown(d), "*.java;*.h");
  Ok(d);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.m_nFileKind, 3);
  EXPECT_EQ(d.m_strFileMask, "*.java;*.h");
}

TEST_F(FuncSearchDlgTest, OkValidatesFolderAndMaskAndStoresTheFullPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("src")));
  const QString previous = QDir::currentPath();
  // Makes the relative folder src resolve inside the temporary directory; the previous folder is
  // restored at the end.
  QDir::setCurrent(dir.path());
  struct Case {
    QString folder;
    QString mask;
    unsigned message;  // 0: accepted
    unsigned focus;
  } cases[] = {
      {QStringLiteral("   "), QStringLiteral("*.c"), ids::NoFolderGiven, CFuncSearchDlg::IDC_FOLDER},
      {QStringLiteral("missing"), QStringLiteral("*.c"), ids::NoSuchFolder, CFuncSearchDlg::IDC_FOLDER},
      {QStringLiteral("src"), QStringLiteral("  "), ids::NoMaskGiven, CFuncSearchDlg::IDC_FILE_MASK},
      {QStringLiteral("src  "), QStringLiteral("*.c  "), 0, 0},
  };
  for (const Case& c : cases) {
    CFuncSearchDlg d(0);
    d.m_nFileKind = 1;
    Open(d);
    // Activates the window so that QApplication::focusWidget reports the control the dialog
    // focused after the message.
    d.activateWindow();
    Control<QLineEdit>(&d, CFuncSearchDlg::IDC_FOLDER)->setText(c.folder);
    Control<QComboBox>(&d, CFuncSearchDlg::IDC_FILE_MASK)->setEditText(c.mask);
    m_messages.clear();
    Ok(d);
    if (c.message == 0) {
      EXPECT_TRUE(m_messages.empty());
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(d.m_strFolder, FromQString(QDir(dir.path()).filePath(QStringLiteral("src"))));
      EXPECT_EQ(d.m_strFileMask, "*.c");
      continue;
    }
    ASSERT_EQ(m_messages.size(), 1u) << c.message;
    EXPECT_EQ(m_messages[0], std::make_pair(LoadString(c.message), unsigned(MB_OK)));
    EXPECT_TRUE(d.isVisible());  // stays open
    // The focused widget's object name is its control id written in decimal, so an empty string
    // means nothing had focus.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                          : QString(),
              QString::number(c.focus))
        << c.message;
  }
  QDir::setCurrent(previous);
}

TEST_F(FuncSearchDlgTest, AnEmptyFolderStartsAtTheWorkingFolder) {
  // No folder is set here, so the edit falls back to the current working directory.
  CFuncSearchDlg d(0);
  d.m_nFileKind = 1;
  Open(d);
  EXPECT_EQ(Control<QLineEdit>(&d, CFuncSearchDlg::IDC_FOLDER)->text(), QDir::currentPath());
}

}  // namespace
