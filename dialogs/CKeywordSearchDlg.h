#pragma once
// Dialog 109: a keyword search stated as a folder, masks, a file kind and a
// list of conditions, each with its own options (pages 112 and 105).
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CSearchCond.h"

class CConditionRow;
class CExcludeMaskBox;
class CHistoryDropDown;
class CLabelEditDelegate;
class COutputWordPage;
class CSearchOptionsPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class CKeywordSearchDlg : public QDialog {
 public:
  using Conditions = std::vector<std::unique_ptr<CSearchCond>>;

  // conditions: the list to start with (the dialog works on copies). After
  // OK it holds new conditions, one per row in row order, and the ones passed
  // in are gone; after Cancel it is untouched. It must outlive the dialog.
  CKeywordSearchDlg(QWidget* parent, Conditions* conditions);
  ~CKeywordSearchDlg() override;

  // Set before the dialog is shown; read after OK. Texts are CP932.
  std::string m_strFolder;
  std::int32_t m_bSubFolders = 0;
  std::string m_strFileMask = "*.*";
  std::int32_t m_nFileKind = 0;
  // The files and folders to leave out (CP932, the masks' syntax), and the
  // exclude masks used before, most recent first, for the drop-down.
  std::string m_strExcludeMask;
  std::vector<std::string> m_excludeHistory;
  // What was searched before (CP932, most recent first), offered in the
  // drop-downs of the folder, mask and keyword boxes.
  std::vector<std::string> m_folderHistory;
  std::vector<std::string> m_maskHistory;
  std::vector<std::string> m_keywordHistory;
  // Files larger than this many bytes are left out; 0: no limit.
  std::uint64_t m_nMaxFileSize = 0;
  // The View menu's exclusions, only shown here (the menu changes them).
  bool m_bIgnoreFiles = false;
  bool m_bSkipHidden = false;

  void accept() override;

  // The operations behind the buttons and the list, for the window and tests.
  void OnAdd();
  void OnDelete();
  void OnUpdate();
  void OnLoad();
  void OnSave();
  void OnBrowse();
  void OnLabelEdited(int row, const QString& text);
  void SortRows();
  void SortAndRemoveDuplicates();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Initialize();
  void UpdateData(bool save);
  void OnSelectionChanged();
  // The condition the pages and the keyword edit show now.
  CSearchCond PageValues();
  // Gives the rows the pages show what was edited on the pages since they
  // were loaded, as "更新" would. False (after telling the user) when the
  // typed keyword cannot be searched; the rows then keep their keyword.
  bool ApplyPendingEdits();
  bool ApplyToRows(const std::vector<CConditionRow*>& rows, const CSearchCond& edited);
  void ForgetShownRows() { m_shownRows.clear(); }
  void DeleteNewRow(CConditionRow* row);
  void OnFileKindChanged();
  void OnKeywordChanged();
  void FitColumn();
  void ShowCount();
  CConditionRow* Row(int index) const;
  std::vector<CConditionRow*> SelectedRows() const;

  Conditions* m_conditions;
  std::string m_strKeyword;
  bool m_bAscending = true;
  bool m_bInitialized = false;
  // The rows whose values the pages were loaded from, and those values: an
  // edit not yet applied is a difference between them and the pages.
  std::vector<CConditionRow*> m_shownRows;
  CSearchCond m_shownValues;

  QLineEdit* m_folder;
  QComboBox* m_kind;
  QComboBox* m_mask;
  CExcludeMaskBox* m_exclude;
  QLineEdit* m_sizeLimit;
  QLineEdit* m_viewExclusions;
  QCheckBox* m_subFolders;
  QLabel* m_count;
  QTreeWidget* m_list;
  QLineEdit* m_keyword;
  CHistoryDropDown* m_folderDrop;
  CHistoryDropDown* m_keywordDrop;
  CLabelEditDelegate* m_labelEdit;
  QTabWidget* m_tabs;
  CSearchOptionsPage* m_options;
  COutputWordPage* m_output;
  QPushButton* m_delete;
  QPushButton* m_update;
};
