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

  // The bar layout, and beside it the window's size and place.
  void SaveBarState() const;
  void LoadBarState();
  void RestoreWindowPlacement();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
