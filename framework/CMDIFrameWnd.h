#pragma once
// The multiple-document main window: child frames in an MDI area, one action
// per command number, menus switched with the active document's template,
// tool bar and status bar, command routing and enable updates.
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <map>
#include <vector>

#include "framework/CCmdTarget.h"
#include "framework/CView.h"
#include "framework/MenuResource.h"

class CDocument;
class CMDIChildWnd;
class CView;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  QMdiArea* MdiArea() const { return m_mdiArea; }
  CMDIChildWnd* MDIGetActive() const;
  CView* GetActiveView() const;
  CDocument* GetActiveDocument() const;

  CMDIChildWnd* CreateChildFrame(CView* view, unsigned resourceId);
  // The icon of the child frames of a template.
  void SetDocumentIcon(unsigned resourceId, const QIcon& icon) { m_docIcons[resourceId] = icon; }
  // The small item pictures the result views show.
  const QList<QPixmap>& ImageList() const { return m_imageList; }
  void SetImageList(const QList<QPixmap>& images) { m_imageList = images; }
  void InitialUpdateFrame(CMDIChildWnd* frame, bool makeVisible);
  void RemoveChildFrame(CMDIChildWnd* frame);
  void ActivateFrameOf(CView* view);

  // The action of a command; its status text and tool tip come from the
  // string of the same number ("status\ntool tip").
  QAction* Action(unsigned id);
  // Active view (then its document), this frame, the application.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
  // Carries out the command if its update leaves it enabled.
  void RouteCommand(unsigned id);
  // Runs the update of one action; nothing answering disables it.
  void UpdateAction(QAction* action);
  void UpdateAllActions();
  virtual void OnIdleUpdate();

  void LoadMenus(const std::vector<MenuResource>& menus);
  void SetMenuResource(unsigned id);
  unsigned CurrentMenuResource() const { return m_currentMenu; }
  QMenu* Popup(unsigned menuId, int index) const;
  void LoadAccelerators(const std::vector<Accelerator>& accelerators);
  QToolBar* CreateToolBar(unsigned id, const std::vector<unsigned>& buttons);
  void CreateStatusBar(const std::vector<unsigned>& indicators);
  QLabel* Pane(int index) const { return m_panes.at(static_cast<std::size_t>(index)); }
  void SetMessageText(const QString& text);
  QString MessageText() const;

  // The program title, then the active document's title.
  void SetAppTitle(const QString& title) { m_strTitle = title; UpdateFrameTitles(); }
  void UpdateFrameTitles();
  virtual void OnActiveChildChanged();

  void TileSubWindows(Qt::Orientation orientation);
  void CascadeSubWindows();
  // Where a new child window goes: the next step of the cascade, inside the
  // client area.
  QRect NextChildGeometry(QMdiSubWindow* frame) const;
  // Moves (and if need be shrinks) a child window into the client area.
  void KeepInClientArea(QMdiSubWindow* frame) const;

 protected:
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The menu of the active document's template (or the default menu).
  virtual unsigned MenuForActiveDocument() const;

  unsigned m_defaultMenu = 0;

 private:
  void UpdatePopup(QMenu* menu);
  void UpdateWindowList(QMenu* menu);

  QMdiArea* m_mdiArea;
  std::map<unsigned, QAction*> m_actions;
  std::map<unsigned, QIcon> m_docIcons;
  struct BuiltMenu {
    std::vector<QMenu*> popups;
  };
  std::map<unsigned, BuiltMenu> m_menus;
  std::map<QMenu*, std::vector<std::pair<QAction*, QString>>> m_popupLabels;
  std::map<QMenu*, std::vector<QAction*>> m_windowListActions;
  unsigned m_currentMenu = 0;
  std::vector<QLabel*> m_panes;
  std::vector<unsigned> m_paneIds;
  QPointer<CView> m_lastActiveView;
  QPointer<QWidget> m_flyBySource;  // the button whose hint the message pane shows
  QList<QPixmap> m_imageList;
  QString m_strTitle;
  QString m_strShownTitle;  // the program title and the active document's
};
