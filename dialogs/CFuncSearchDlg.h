#pragma once
// Dialog 108: folder, subfolder flag, file mask and language of a function
// search (mode 0) or of the sources of a function structure search (mode 1).
// The creator fills the members before running it and reads them after OK.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class CExcludeMaskBox;
class CHistoryDropDown;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CFuncSearchDlg : public QDialog {
 public:
  enum Mode { modeFunctionSearch = 0, modeStructureSearch = 1 };
  enum : unsigned {
    IDD = 108,
    IDC_BROWSE = 1006,
    IDC_SUBFOLDERS = 1014,
    IDC_FILE_MASK = 1017,
    IDC_FOLDER = 1022,
    IDC_LANG_CPP = 1039,
    IDC_LANG_JAVA = 1041,
    IDC_LANG_VB = 1043,
  };

  explicit CFuncSearchDlg(int mode, QWidget* parent = nullptr);

  std::string m_strFolder;  // CP932
  std::int32_t m_bSubFolders = 0;
  std::string m_strFileMask;  // CP932
  std::int32_t m_nFileKind = 0;  // a FileKind; 1..3 after OK
  // The files and folders to leave out (CP932), and the exclude masks used
  // before, most recent first.
  std::string m_strExcludeMask;
  std::vector<std::string> m_excludeHistory;
  // The folders and masks searched before (CP932, most recent first), for
  // the drop-downs.
  std::vector<std::string> m_folderHistory;
  std::vector<std::string> m_maskHistory;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  void OnLanguageClicked();
  void OnBrowse();
  void ControlsToMembers();
  void MembersToControls();
  int CheckedLanguage() const;

  int m_nMode;
  bool m_bInitialised = false;
  QLineEdit* m_folder;
  CHistoryDropDown* m_folderDrop;
  QComboBox* m_mask;
  CExcludeMaskBox* m_exclude;
  QCheckBox* m_subFolders;
  QRadioButton* m_cpp;
  QRadioButton* m_vb;
  QRadioButton* m_java;
};
