#pragma once
// Dialog 116: lists the replaced files and asks whether to overwrite them or
// to save them into another folder (created with its missing parents when
// the user agrees). Gives one destination per file; writes no file itself.
#include <QDialog>
#include <string>
#include <vector>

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
  };
  enum Mode { modeOverwrite = 0, modeOtherFolder = 1 };

  explicit CSaveReplacedDlg(QWidget* parent = nullptr);

  // Set before running: the replaced files (CP932 full paths) and the folder
  // to offer (CP932).
  std::vector<std::string> m_files;
  std::string m_strFolder;
  int m_nMode = modeOverwrite;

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

  bool m_bInitialised = false;
  QRadioButton* m_overwrite;
  QRadioButton* m_otherFolder;
  QLineEdit* m_folder;
  QPushButton* m_browse;
  QListWidget* m_list;
};
