#pragma once
// The drop-down of what was typed before, for a plain edit box of a search
// dialog: an arrow at the edit's right end, Alt+Down or F4 open the list
// under the edit, most recent first; a chosen entry becomes the edit's text
// as if it had been typed. Without entries there is no arrow.
#include <QObject>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;

class CHistoryDropDown : public QObject {
 public:
  explicit CHistoryDropDown(QLineEdit* edit);

  // entries: CP932, most recent first.
  void SetEntries(const std::vector<std::string>& entries);
  int Count() const { return static_cast<int>(m_entries.size()); }

  // Shows the list under the edit; false when there is nothing to show.
  bool Open();
  // Takes entry index as the edit's text, as typed.
  void Choose(int index);
  // The open list (or the one shown last), for tests and the screenshots.
  QMenu* Menu() const { return m_menu; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_edit;
  QAction* m_arrow;
  QMenu* m_menu;
  std::vector<std::string> m_entries;
};
