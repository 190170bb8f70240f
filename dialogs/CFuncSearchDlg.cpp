/*
 * Lays out a fixed-size dialog with a folder, a file mask, exclude masks, a subfolder flag and a
 * language, and moves values between the public members and the controls. The first show fills the
 * controls from the members the creator set. A language click replaces the mask with that
 * language's default. OK checks the folder, which is made full and must exist, then the mask and
 * the exclude masks. At the first failure it shows a message, focuses that field and stays open.
 * Otherwise it accepts, leaving the members with the checked values and the chosen language.
 */
#include "dialogs/CFuncSearchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/BrowseForFolder.h"
#include "dialogs/CExcludeMaskBox.h"
#include "dialogs/CHistoryDropDown.h"
#include "dialogs/DefaultMask.h"
#include "dialogs/MaskList.h"
#include "dialogs/TrimRight.h"
#include "framework/AfxIds.h"
#include "framework/CWaitCursor.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/FileKind.h"
#include "platform/CodePage.h"
#include "platform/PathNames.h"

namespace {

constexpr int kMaxText = 260;

QString Str(unsigned id) { return ToQString(LoadString(id)); }

}  // namespace

// Controls are placed in dialog units taken from the font. Their values are filled later, in
// OnInitDialog, not here.
CFuncSearchDlg::CFuncSearchDlg(int mode, QWidget* parent) : QDialog(parent), m_nMode(mode) {
  setObjectName(QString::number(IDD));
  CDialogUnits du(font());
  // Taller than dialog 108 by the exclude box's row.
  setFixedSize(du.Size(287, 149));

  auto* folderLabel = new QLabel(QString::fromUtf8("検索するﾌｫﾙﾀﾞ(&F):"), this);
  folderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  du.Place(folderLabel, 0, 7, 7, 54, 8);
  m_folder = new QLineEdit(this);
  du.Place(m_folder, IDC_FOLDER, 64, 5, 133, 13);
  folderLabel->setBuddy(m_folder);
  // The drop-down is a QObject child of the folder edit, so it lives as long as the edit.
  m_folderDrop = new CHistoryDropDown(m_folder);
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  du.Place(browse, IDC_BROWSE, 201, 5, 12, 13);
  auto* maskLabel = new QLabel(QString::fromUtf8("検索するﾌｧｲﾙ(&I):"), this);
  maskLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  du.Place(maskLabel, 0, 7, 27, 54, 8);
  m_mask = new QComboBox(this);
  m_mask->setEditable(true);
  m_mask->setInsertPolicy(QComboBox::NoInsert);
  // A typed mask is searched as typed; the masks to choose from are in the drop-down.
  m_mask->setCompleter(nullptr);
  du.Place(m_mask, IDC_FILE_MASK, 64, 23, 133, 13);
  maskLabel->setBuddy(m_mask);
  // The exclude box's row moves what follows down by 10.
  m_exclude = new CExcludeMaskBox(this, du, 64, 41, 133);
  m_subFolders = new QCheckBox(QString::fromUtf8("ｻﾌﾞﾌｫﾙﾀﾞも検索(&S)"), this);
  du.Place(m_subFolders, IDC_SUBFOLDERS, 68, 58, 98, 9);
  auto* group = new QGroupBox(QString::fromUtf8("言語"), this);
  du.Place(group, 0, 7, 73, 199, 68);
  m_cpp = new QRadioButton(QStringLiteral("C/C++(&C)"), this);
  du.Place(m_cpp, IDC_LANG_CPP, 22, 91, 68, 10);
  m_vb = new QRadioButton(QStringLiteral("Visual Basic(&V)"), this);
  du.Place(m_vb, IDC_LANG_VB, 22, 107, 68, 10);
  m_java = new QRadioButton(QStringLiteral("Java(&J)"), this);
  du.Place(m_java, IDC_LANG_JAVA, 22, 123, 68, 10);
  auto* ok = new QPushButton(QString::fromUtf8("検索"), this);
  du.Place(ok, IDOK_CONTROL, 233, 7, 47, 15);
  ok->setDefault(true);
  auto* cancel = new QPushButton(Str(ids::ButtonCancel), this);
  du.Place(cancel, IDCANCEL_CONTROL, 234, 29, 46, 16);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  // Each click, even on the language already checked, replaces the mask with that language's
  // default.
  for (QRadioButton* radio : {m_cpp, m_vb, m_java})
    connect(radio, &QRadioButton::clicked, this, [this] { OnLanguageClicked(); });
}

// Initialisation runs on the first show only, after the creator has set the members; later shows
// keep what the user typed.
void CFuncSearchDlg::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CFuncSearchDlg::OnInitDialog() {
  CWaitCursor wait;
  // The title tells a function search from a structure search by the mode.
  setWindowTitle(Str(m_nMode == modeStructureSearch ? ids::FuncStructureTitle : ids::FuncSearchTitle));
  m_mask->lineEdit()->setMaxLength(kMaxText);
  m_folder->setMaxLength(kMaxText);
  // An empty folder starts at the process's current directory.
  if (m_strFolder.empty()) m_strFolder = FromQString(QDir::currentPath());
  FillMaskList(m_mask, m_maskHistory, m_strFileMask);
  m_folderDrop->SetEntries(m_folderHistory);
  m_exclude->Fill(m_excludeHistory, m_strExcludeMask);
  if (m_nFileKind < kFileKindCpp || m_nFileKind > kFileKindJava) {
    // A text search's kind, remembered in the shared settings, is no language.
    m_nFileKind = kFileKindCpp;
    // The mask follows the corrected kind, replacing a mask meant for the text search.
    m_strFileMask = DefaultMask(kFileKindCpp);
  }
  // m_nFileKind is one of the three languages here, so exactly one button ends up checked.
  m_cpp->setChecked(m_nFileKind == kFileKindCpp);
  m_vb->setChecked(m_nFileKind == kFileKindVisualBasic);
  m_java->setChecked(m_nFileKind == kFileKindJava);
  // Runs last so that the controls show the mask possibly replaced above.
  MembersToControls();
}

// Falls back to C/C++ when no button is checked.
int CFuncSearchDlg::CheckedLanguage() const {
  if (m_cpp->isChecked()) return kFileKindCpp;
  if (m_vb->isChecked()) return kFileKindVisualBasic;
  if (m_java->isChecked()) return kFileKindJava;
  return kFileKindCpp;
}

// Reads only the folder, the flag and the mask; accept reads the exclude masks and CheckedLanguage
// reads the language.
void CFuncSearchDlg::ControlsToMembers() {
  m_strFolder = FromQString(m_folder->text());
  m_bSubFolders = m_subFolders->isChecked() ? 1 : 0;
  m_strFileMask = FromQString(m_mask->currentText());
}

void CFuncSearchDlg::MembersToControls() {
  m_folder->setText(ToQString(m_strFolder));
  m_subFolders->setChecked(m_bSubFolders != 0);
  m_mask->setEditText(ToQString(m_strFileMask));
}

// Saves the typed folder and flag first, because MembersToControls rewrites every field; only the
// mask is then replaced.
void CFuncSearchDlg::OnLanguageClicked() {
  ControlsToMembers();
  m_nFileKind = CheckedLanguage();
  m_strFileMask = DefaultMask(m_nFileKind);
  MembersToControls();
}

void CFuncSearchDlg::OnBrowse() {
  // Starts the browser at the typed folder, made full by FullPath, when that is a directory;
  // otherwise at the current directory.
  QFileInfo info(PathToQString(platform::PathNames::FullPath(platform::CodePage::ToUtf8(FromQString(m_folder->text())))));
  QString initial = info.isDir() ? info.absoluteFilePath() : QDir::currentPath();
  QString chosen;
  if (BrowseForFolder(this, Str(ids::BrowseFolderTitle), initial, chosen)) m_folder->setText(chosen);
}

// Each check stops at the first failing field and returns without accepting, so the dialog stays
// open.
void CFuncSearchDlg::accept() {
  CWaitCursor wait;
  ControlsToMembers();
  TrimRight(m_strFolder);
  if (m_strFolder.empty()) {
    MessageBox(LoadString(ids::NoFolderGiven), MB_OK);
    m_folder->setFocus();
    return;
  }
  // The folder is kept in its full form even when the check below fails, and it is then shown that
  // way in the edit.
  const std::string full = platform::PathNames::FullPath(platform::CodePage::ToUtf8(m_strFolder));
  m_strFolder = platform::CodePage::FromUtf8(full);
  // A path that does not exist, or names a file, is refused.
  if (!QFileInfo(PathToQString(full)).isDir()) {
    MessageBox(LoadString(ids::NoSuchFolder), MB_OK);
    m_folder->setText(ToQString(m_strFolder));
    m_folder->setFocus();
    return;
  }
  TrimRight(m_strFileMask);
  if (m_strFileMask.empty()) {
    MessageBox(LoadString(ids::NoMaskGiven), MB_OK);
    m_mask->setFocus();
    return;
  }
  // Masks writes the trimmed text into m_strExcludeMask even when it returns false.
  if (!m_exclude->Masks(m_strExcludeMask)) {
    MessageBox(LoadString(ids::NoCp932Form), MB_OK);
    m_exclude->setFocus();
    return;
  }
  // Shows the trimmed values before the dialog closes.
  MembersToControls();
  m_nFileKind = CheckedLanguage();
  QDialog::accept();
}
