#pragma once
// Dialog 110: picks one of the open function lists as the basis of a
// function structure built from a keyword result list.
#include <QDialog>
#include <string>

class CDocument;
class QComboBox;
class QLabel;
class QPushButton;

class CSelectFuncListDlg : public QDialog {
 public:
  enum : unsigned { IDD = 110, IDC_FUNC_LISTS = 1019, IDC_ACTIVE_TITLE = 1048 };

  explicit CSelectFuncListDlg(QWidget* parent = nullptr);

  std::string m_strActiveTitle;          // CP932, set by the creator
  CDocument* m_pChosen = nullptr;        // after OK

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();

  bool m_bInitialised = false;
  QLabel* m_activeTitle;
  QComboBox* m_lists;
  QPushButton* m_ok;
};
