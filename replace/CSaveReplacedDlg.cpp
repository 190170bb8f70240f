/*
 * Builds the save dialog's controls at fixed dialog-unit places, fills them on the first show, and
 * on OK turns the chosen mode into one destination per replaced file. In the other-folder mode,
 * accept reads the folder box and checks that no two files land on one name. It then creates the
 * folder and every subfolder the kept layout needs, and only then fills m_destinations; the
 * overwrite mode copies m_files as they are. m_strSearchFolder is taken once, at the first show,
 * so later edits of the folder box move the destination but not the layout below the search
 * folder.
 */
#include "replace/CSaveReplacedDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <map>

#include "dialogs/BrowseForFolder.h"
#include "framework/AfxIds.h"
#include "framework/CWaitCursor.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/AppHelpers.h"
#include "platform/CodePage.h"
#include "platform/PathNames.h"
#include "framework/Prompts.h"
#include "replace/CDiffViewDlg.h"
#include "replace/FolderPath.h"

namespace {

// Only trailing blanks, tabs and line breaks go; leading ones are kept.
void TrimRight(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
}

}  // namespace

CSaveReplacedDlg::CSaveReplacedDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(IDD));
  setWindowTitle(QString::fromUtf8("置換したﾌｧｲﾙの保存"));
  CDialogUnits du(font());
  setFixedSize(du.Size(280, 163));

  m_overwrite = new QRadioButton(QString::fromUtf8("上書き保存(&S)"), this);
  du.Place(m_overwrite, IDC_OVERWRITE, 7, 7, 100, 10);
  m_otherFolder = new QRadioButton(QString::fromUtf8("別のﾌｫﾙﾀﾞへ保存(&A)"), this);
  du.Place(m_otherFolder, IDC_OTHER_FOLDER, 7, 21, 100, 10);
  auto* folderLabel = new QLabel(QString::fromUtf8("保存するﾌｫﾙﾀﾞ(&F):"), this);
  du.Place(folderLabel, 0, 17, 37, 60, 8);
  m_folder = new QLineEdit(this);
  du.Place(m_folder, IDC_FOLDER, 78, 35, 128, 13);
  folderLabel->setBuddy(m_folder);
  m_browse = new QPushButton(QStringLiteral("..."), this);
  du.Place(m_browse, IDC_BROWSE, 209, 35, 12, 13);
  m_keepFolders = new QCheckBox(ToQString(LoadString(ids::KeepSubfolders)), this);
  du.Place(m_keepFolders, IDC_KEEP_FOLDERS, 17, 52, 204, 10);
  auto* listLabel = new QLabel(QString::fromUtf8("置換したﾌｧｲﾙ:"), this);
  du.Place(listLabel, 0, 7, 68, 80, 8);
  m_list = new QListWidget(this);
  // The list shows the files sorted by path, whatever the order of m_files; the destinations still
  // follow the order of m_files.
  m_list->setSortingEnabled(true);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  du.Place(m_list, IDC_FILES, 7, 79, 266, 77);
  auto* ok = new QPushButton(ToQString(LoadString(ids::ButtonOk)), this);
  du.Place(ok, IDOK_CONTROL, 226, 7, 47, 14);
  ok->setDefault(true);
  auto* cancel = new QPushButton(ToQString(LoadString(ids::ButtonCancel)), this);
  du.Place(cancel, IDCANCEL_CONTROL, 226, 25, 47, 14);

  m_showDiff = new QPushButton(ToQString(LoadString(ids::DiffButton)), this);
  du.Place(m_showDiff, IDC_SHOW_DIFF, 226, 43, 47, 14);
  connect(m_showDiff, &QPushButton::clicked, this, [this] {
    if (!m_diff) return;
    std::string diff;
    {
      // The wait cursor is scoped so that it is gone before the diff view runs modally.
      CWaitCursor wait;
      diff = m_diff();
    }
    CDiffViewDlg view(this, diff);
    DoModal(view);
  });

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  for (QRadioButton* radio : {m_overwrite, m_otherFolder})
    connect(radio, &QRadioButton::clicked, this, [this] { ApplyMode(); });
}

void CSaveReplacedDlg::showEvent(QShowEvent* event) {
  // OnInitDialog runs on the first show only, so it reads the members set between construction and
  // running, and a dialog shown again keeps what the user chose.
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CSaveReplacedDlg::OnInitDialog() {
  CWaitCursor wait;
  m_overwrite->setChecked(true);
  m_otherFolder->setChecked(false);
  m_folder->setText(ToQString(m_strFolder));
  m_strSearchFolder = m_strFolder;
  // The box starts checked only when the layout was asked for and there is a search folder to keep
  // it below.
  m_keepFolders->setChecked(m_bKeepFolders && !m_strSearchFolder.empty());
  ApplyMode();
  for (const std::string& file : m_files) m_list->addItem(ToQString(file));
  m_showDiff->setEnabled(static_cast<bool>(m_diff));
}

void CSaveReplacedDlg::ApplyMode() {
  // Any state other than overwrite checked counts as the other-folder mode.
  const bool other = !m_overwrite->isChecked();
  m_folder->setEnabled(other);
  m_browse->setEnabled(other);
  // Without a search folder there is no layout to keep.
  m_keepFolders->setEnabled(other && !m_strSearchFolder.empty());
  m_nMode = other ? modeOtherFolder : modeOverwrite;
}

void CSaveReplacedDlg::OnBrowse() {
  CWaitCursor wait;
  // The box is read first so that browsing starts at a typed folder; m_strFolder takes the typed
  // text even when browsing is cancelled.
  m_strFolder = FromQString(m_folder->text());
  const QFileInfo info(PathToQString(platform::PathNames::FullPath(platform::CodePage::ToUtf8(m_strFolder))));
  const QString initial = info.isDir() ? info.absoluteFilePath() : QDir::currentPath();
  QString chosen;
  if (BrowseForFolder(this, ToQString(LoadString(ids::SaveFolderPrompt)), initial, chosen)) m_folder->setText(chosen);
}

bool CSaveReplacedDlg::CheckFolder() {
  // A folder of only blanks counts as empty.
  TrimRight(m_strFolder);
  if (m_strFolder.empty()) {
    MessageBox(LoadString(ids::NoSaveFolder), MB_OK);
    m_folder->setFocus();
    return false;
  }
  // Two files of one name would overwrite each other in the folder: the
  // user keeps the folders, saves them in place or in two runs instead.
  std::map<std::string, std::vector<const std::string*>> byName;
  // Keys are exact bytes from PlaceInFolder, which reads the m_bKeepFolders set by accept. With
  // kept folders, /s/a/x.txt and /s/b/x.txt become a/x.txt and b/x.txt and do not clash. Without
  // them, both become x.txt and are listed.
  for (const std::string& file : m_files) byName[PlaceInFolder(file)].push_back(&file);
  std::string clashes;
  for (const auto& [name, files] : byName) {
    if (files.size() < 2) continue;
    // Each clashing path goes on a line of its own, grouped by name in map order.
    for (const std::string* file : files) clashes += "\n" + *file;
  }
  if (!clashes.empty()) {
    MessageBox(FormatString(ids::SameFileNames, {clashes}), MB_OK);
    return false;
  }
  // The folder is made absolute in UTF-8 for the file system and stored back as CP932 below.
  std::string full = platform::PathNames::FullPath(platform::CodePage::ToUtf8(m_strFolder));
  if (!QFileInfo(PathToQString(full)).isDir()) {
    if (MessageBox(LoadString(ids::AskCreateFolder), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return false;
    std::string built;
    if (!CreateFolderPath(full, &built)) {
      MessageBox(LoadString(ids::CannotCreateFolder), MB_OK);
      return false;
    }
    // built has single separators and ends with one; an existing folder keeps the form FullPath
    // gave it.
    full = built;
  }
  m_strFolder = platform::CodePage::FromUtf8(full);
  m_folder->setText(ToQString(m_strFolder));
  // The subfolders the kept layout needs.
  for (const std::string& destination : OtherFolderDestinations()) {
    const std::string fsPath = platform::CodePage::ToUtf8(destination);
    if (!CreateFolderPath(std::string_view(fsPath).substr(0, fsPath.rfind('/')), nullptr)) {
      MessageBox(LoadString(ids::CannotCreateFolder), MB_OK);
      return false;
    }
  }
  return true;
}

std::string CSaveReplacedDlg::PlaceInFolder(const std::string& file) const {
  if (m_bKeepFolders) {
    // Empty when the file is not below the search folder, or when there is no search folder; the
    // bare file name is then used.
    std::string below = PathBelowFolder(m_strSearchFolder, file);
    if (!below.empty()) return below;
  }
  return GetFileNamePart(file);
}

std::vector<std::string> CSaveReplacedDlg::OtherFolderDestinations() const {
  std::vector<std::string> out;
  for (const std::string& file : m_files) out.push_back(JoinFolderAndName(m_strFolder, PlaceInFolder(file)));
  return out;
}

void CSaveReplacedDlg::accept() {
  CWaitCursor wait;
  m_strFolder = FromQString(m_folder->text());
  ApplyMode();
  // A disabled box counts as unchecked, so the layout is kept only in the other-folder mode with a
  // search folder.
  m_bKeepFolders = m_keepFolders->isEnabled() && m_keepFolders->isChecked();
  // A failed check keeps the dialog open and leaves m_destinations as it was.
  if (m_nMode == modeOtherFolder && !CheckFolder()) return;
  m_destinations = m_nMode == modeOverwrite ? m_files : OtherFolderDestinations();
  QDialog::accept();
}
