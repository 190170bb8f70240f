#pragma once
// The main window: menus 128-132, tool bar, status bar, the item image list,
// the Delete key for the text editor and the close sequence.
#include <QList>
#include <QPixmap>

#include "framework/CMDIFrameWnd.h"

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  // Builds menus, tool bar, status bar and image list and restores the bar
  // layout; false when any of them fails.
  bool LoadFrame();

  void SaveBarState() const;
  void LoadBarState();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
