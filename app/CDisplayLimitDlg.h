#pragma once
// The display limit setting: how many rows and tree items all result views
// may show together, with what that costs in memory, and how many items one
// function structure tree may hold.
#include <QDialog>
#include <string>

class QLabel;
class QSpinBox;

class CDisplayLimitDlg : public QDialog {
 public:
  enum : unsigned { IDD = 140, IDC_LIMIT = 1101, IDC_MEMORY = 1102, IDC_TREE_LIMIT = 1103 };

  // limit, treeLimit: the values to start with.
  CDisplayLimitDlg(int limit, int treeLimit, QWidget* parent = nullptr);

  int m_nLimit;      // after OK
  int m_nTreeLimit;

  void accept() override;

  // The memory note for a limit: bytes per row and the total in MB (CP932).
  static std::string MemoryNote(int limit);

 private:
  QSpinBox* m_limit;
  QLabel* m_memory;
  QSpinBox* m_treeLimit;
};
