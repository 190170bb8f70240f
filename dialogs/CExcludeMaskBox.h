#pragma once
// The exclude box of the search dialogs: masks of files and folders to leave
// out, typed as the file masks are, with the masks used before in its
// drop-down. What is typed is taken as typed: the box completes nothing.
#include <QComboBox>
#include <string>
#include <vector>

class CDialogUnits;
class QLabel;

class CExcludeMaskBox : public QComboBox {
 public:
  // Places the box (control id, dialog units) and its two-line label to its left.
  CExcludeMaskBox(QWidget* parent, const CDialogUnits& du, int x, int y, int cx);

  enum : unsigned { IDC_EXCLUDE_MASK = 1060 };

  // history: most recent first (CP932); current: the masks shown (CP932).
  void Fill(const std::vector<std::string>& history, const std::string& current);
  // The typed masks, CP932, without trailing white space; false when a
  // character has no CP932 form.
  bool Masks(std::string& masks) const;

  QLabel* Label() const { return m_label; }

 private:
  QLabel* m_label;
};
