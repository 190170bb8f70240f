#pragma once
// Dialog 116: lists the replaced files and asks whether to overwrite them or
// to save them into another folder (created with its missing parents when
// the user agrees). Gives one destination per file; writes no file itself.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CSaveReplacedDlg : public QDialog {
 public:
  enum : unsigned {
    IDD = 116,
    IDC_BROWSE = 1006,
    IDC_FOLDER = 1022,
    IDC_FILES = 1061,
    IDC_OVERWRITE = 1062,
    IDC_OTHER_FOLDER = 1063,
    IDC_KEEP_FOLDERS = 1064,
    IDC_SHOW_DIFF = 1065,
  };
  enum Mode { modeOverwrite = 0, modeOtherFolder = 1 };

  explicit CSaveReplacedDlg(QWidget* parent = nullptr);

  // Set before running: the replaced files (CP932 full paths) and the folder
  // to offer (CP932).
  std::vector<std::string> m_files;
  std::string m_strFolder;
  int m_nMode = modeOverwrite;
  // In the other-folder mode: each file goes to its place below the search
  // folder (the folder first offered), so files of one name do not meet.
  // Files outside that folder go to the folder itself.
  bool m_bKeepFolders = true;

  // Makes the unified diff (UTF-8) of every replaced file against the file
  // on disk, for 差分を表示; without it the button is off.
  std::function<std::string()> m_diff;

  // After OK: one destination per file, in the same order (CP932).
  std::vector<std::string> m_destinations;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  void ApplyMode();
  void OnBrowse();
  // In the other-folder mode: the folder exists (made if need be) and no two
  // files meet in it; false keeps the dialog open.
  bool CheckFolder();
  // Where file goes below the chosen folder: its path below the search
  // folder, or its name.
  std::string PlaceInFolder(const std::string& file) const;
  // The destinations in the other-folder mode.
  std::vector<std::string> OtherFolderDestinations() const;

  bool m_bInitialised = false;
  std::string m_strSearchFolder;  // CP932: the folder first offered
  QRadioButton* m_overwrite;
  QRadioButton* m_otherFolder;
  QLineEdit* m_folder;
  QPushButton* m_browse;
  QCheckBox* m_keepFolders;
  QListWidget* m_list;
  QPushButton* m_showDiff;
};
