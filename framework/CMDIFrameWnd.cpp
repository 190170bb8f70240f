/*
 * Main window that holds child frames in a QMdiArea and turns numbered commands into QActions.
 * Each number gets one action, created on first use. Triggering it runs RouteCommand, which asks
 * the active view, then this frame's own handlers, then the application. They are asked first to
 * update the command (enable, check, text) through an ActionCmdUI, then to carry it out. When the
 * area activates a sub-window, OnActiveChildChanged tells the views, switches the menu bar to the
 * active document template's menus, and refreshes titles and action states. Menus, keys, tool bars
 * and status panes all share the same actions, so a button stays in step with its menu item.
 */
#include "framework/CMDIFrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QToolButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <map>

#include "framework/CDocument.h"
#include "framework/AfxIds.h"
#include "framework/CDocTemplate.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {

// Update target that applies a handler's answer to a QAction. It lives only for one UpdateAction
// call and does not own the action.
class ActionCmdUI : public CCmdUI {
 public:
  ActionCmdUI(unsigned id, QAction* action) : CCmdUI(id), m_action(action) {}
  void Enable(bool on) override { m_action->setEnabled(on); }
  // Any check call makes the action checkable, so the command shows as a toggle from its first
  // update on; every nonzero value shows as checked.
  void SetCheck(int check) override {
    m_action->setCheckable(true);
    m_action->setChecked(check != 0);
  }
  void SetText(const std::string& text) override { m_action->setText(ToQString(text)); }
  void Show(bool on) override { m_action->setVisible(on); }

 private:
  QAction* m_action;
};

// Update target for a status-bar pane: enabling greys the label, checking is ignored, and a text
// change resizes the pane.
class PaneCmdUI : public CCmdUI {
 public:
  PaneCmdUI(unsigned id, QLabel* pane) : CCmdUI(id), m_pane(pane) {}
  void Enable(bool on) override { m_pane->setEnabled(on); }
  void SetCheck(int) override {}
  void SetText(const std::string& text) override {
    const QString shown = ToQString(text);
    // Returning early on unchanged text skips measuring and resizing on every idle pass.
    if (shown == m_pane->text()) return;
    m_pane->setText(shown);
    // As wide as its text, up to two thirds of the bar, so that a long status
    // (a cut list's mark) is not clipped: the message pane gives way.
    const QWidget* bar = m_pane->parentWidget();
    // Without a parent widget, most is 0 and the pane takes its full text width with no cap.
    const int most = bar ? bar->width() * 2 / 3 : 0;
    // Example: text 300 px wide with a 1 px frame asks for 300 + 2 + 8 = 310 px. On a 900 px bar
    // the cap is 600, so 310 stands, while 700 px of text would be held to 600.
    const int wanted = m_pane->fontMetrics().horizontalAdvance(shown) + 2 * m_pane->frameWidth() + 8;
    m_pane->setMinimumWidth(most > 0 ? std::min(wanted, most) : wanted);
    m_pane->setToolTip(shown);
  }

 private:
  QLabel* m_pane;
};

}  // namespace

// Activation changes go to OnActiveChildChanged whatever sub-window is passed, since that method
// reads the active child again itself; accepting drops lets dropEvent open files.
CMDIFrameWnd::CMDIFrameWnd() : m_mdiArea(new QMdiArea(this)) {
  setCentralWidget(m_mdiArea);
  m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
  setAcceptDrops(true);
  QObject::connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { OnActiveChildChanged(); });

  // The tool bar is found by the object name CreateToolBar gives it, the command number as text.
  // With no such bar the command does nothing and its update disables it.
  OnCommand(ID_VIEW_TOOLBAR, [this] {
    if (auto* bar = findChild<QToolBar*>(QString::number(ID_VIEW_TOOLBAR))) bar->setVisible(!bar->isVisible());
  });
  OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) {
    auto* bar = findChild<QToolBar*>(QString::number(ID_VIEW_TOOLBAR));
    ui.Enable(bar != nullptr);
    ui.SetCheck(bar && bar->isVisible());
  });
  // statusBar() creates the bar on first use, so this toggle and its update always have a bar to
  // act on.
  OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(statusBar()->isVisible());
  });
  // Close, save and save as act on the active document.
  auto withDocument = [this](auto act) {
    // Wraps a document action into a handler that reads the active document when the command runs,
    // and does nothing when there is none.
    return [this, act] {
      if (CDocument* doc = GetActiveDocument()) act(doc);
    };
  };
  // Shared by close, save and save as: they are enabled only while the active view has a document.
  auto needsDocument = [this](CCmdUI& ui) { ui.Enable(GetActiveDocument() != nullptr); };
  OnCommand(ID_FILE_CLOSE, withDocument([](CDocument* doc) {
              // CloseDocument runs only when SaveModified returns true, so a cancelled save prompt
              // leaves the document open.
              CWinApp* app = AfxGetApp();
              if (app && app->SaveModified(doc)) app->CloseDocument(doc);
            }));
  OnUpdate(ID_FILE_CLOSE, needsDocument);
  OnCommand(ID_FILE_SAVE, withDocument([](CDocument* doc) {
              if (CWinApp* app = AfxGetApp()) app->DoFileSave(doc);
            }));
  OnUpdate(ID_FILE_SAVE, needsDocument);
  OnCommand(ID_FILE_SAVE_AS, withDocument([this](CDocument* doc) {
              if (CWinApp* app = AfxGetApp()) app->DoSaveAs(doc, GetActiveView());
            }));
  OnUpdate(ID_FILE_SAVE_AS, needsDocument);
  OnCommand(ID_WINDOW_CASCADE, [this] { CascadeSubWindows(); });
  // TileSubWindows takes the direction in which windows follow each other. Qt::Vertical stacks
  // full-width strips, which is the horizontal tiling; Qt::Horizontal gives full-height columns.
  OnCommand(ID_WINDOW_TILE_HORZ, [this] { TileSubWindows(Qt::Vertical); });
  OnCommand(ID_WINDOW_TILE_VERT, [this] { TileSubWindows(Qt::Horizontal); });
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

// Falls back to currentSubWindow, which Qt keeps even when no sub-window is active, for example
// while another top-level window has focus. Returns null when the window is not a CMDIChildWnd.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  QMdiSubWindow* sub = m_mdiArea->activeSubWindow();
  if (!sub) sub = m_mdiArea->currentSubWindow();
  return dynamic_cast<CMDIChildWnd*>(sub);
}

CView* CMDIFrameWnd::GetActiveView() const {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveView() : nullptr;
}

// Each step of this chain returns null when the step before it does, so callers need only one
// check.
CDocument* CMDIFrameWnd::GetActiveDocument() const {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

// The child's object name carries the template's resource number. Its icon is the one registered
// for that number with SetDocumentIcon; an unknown number keeps the default icon.
CMDIChildWnd* CMDIFrameWnd::CreateChildFrame(CView* view, unsigned resourceId) {
  auto* frame = new CMDIChildWnd(view);
  frame->setObjectName(QString::number(resourceId));
  if (auto it = m_docIcons.find(resourceId); it != m_docIcons.end()) frame->setWindowIcon(it->second);
  m_mdiArea->addSubWindow(frame);
  // The child's own menu would claim the close keys too (Ctrl+W, Ctrl+F4),
  // and a key claimed twice does nothing: the frame's Close command has them.
  if (QMenu* menu = frame->systemMenu())
    for (QAction* a : menu->actions())
      if (!a->shortcuts().isEmpty()) a->setShortcuts({});
  frame->setGeometry(NextChildGeometry(frame));
  return frame;
}

// Only visible, non-minimised windows other than the frame count, so asking again for an already
// added frame gives the same step. Example: area 1000x700, step 24: the size is 904x604. With two
// others the offset is 48, and the right edge, 48 + 904 - 1 = 951, stays inside. With five others,
// 5 % 5 = 0 puts the child back at the corner.
QRect CMDIFrameWnd::NextChildGeometry(QMdiSubWindow* frame) const {
  // New children cascade down from the top-left corner, a title bar's height
  // at a time, each as large as leaves room for the steps still to come; the
  // fifth starts again at the corner, so none reaches past the area.
  constexpr int kCascadeSteps = 4;
  constexpr QSize kSmallest(320, 200);
  const QRect area = m_mdiArea->viewport()->rect();
  // The step is the style's title-bar height, never less than 16 pixels.
  const int step = std::max(16, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame));
  int others = 0;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList())
    if (w != frame && w->isVisible() && !w->isMinimized()) ++others;
  const int offset = (others % (kCascadeSteps + 1)) * step;
  QSize size(area.width() - kCascadeSteps * step, area.height() - kCascadeSteps * step);
  // The size is at least 320x200 unless the area itself is smaller, in which case the area's size
  // wins; the moves below then pull the rect back inside.
  size = size.expandedTo(kSmallest).boundedTo(area.size());
  QRect r(area.topLeft() + QPoint(offset, offset), size);
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  return r;
}

// Maximised and minimised windows are left alone, since the area sizes them. Width and height are
// cut to the area's first, so the later moves can always fit the rect, and setGeometry runs only
// when something changed.
void CMDIFrameWnd::KeepInClientArea(QMdiSubWindow* frame) const {
  if (frame->isMaximized() || frame->isMinimized()) return;
  const QRect area = m_mdiArea->viewport()->rect();
  QRect r = frame->geometry();
  r.setWidth(std::min(r.width(), area.width()));
  r.setHeight(std::min(r.height(), area.height()));
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  if (r != frame->geometry()) frame->setGeometry(r);
}

// Without makeVisible the frame stays hidden, but its title, the menu and the action states are
// still refreshed through OnActiveChildChanged.
void CMDIFrameWnd::InitialUpdateFrame(CMDIChildWnd* frame, bool makeVisible) {
  frame->UpdateTitle();
  if (makeVisible) {
    // The area is laid out by now, which it may not have been at creation.
    frame->setGeometry(NextChildGeometry(frame));
    frame->show();
    // The area places a new child where it overlaps least, which may reach
    // past the area's edge.
    KeepInClientArea(frame);
    m_mdiArea->setActiveSubWindow(frame);
    // Focus goes to the view so keyboard commands reach it at once.
    if (frame->GetActiveView()) frame->GetActiveView()->setFocus();
  }
  OnActiveChildChanged();
}

// The frame is hidden and taken out of the area's list. removeSubWindow does not delete the
// widget, so what happens to the frame is up to the caller.
void CMDIFrameWnd::RemoveChildFrame(CMDIChildWnd* frame) {
  frame->hide();
  m_mdiArea->removeSubWindow(frame);
}

// Does nothing for a view with no parent frame. A minimised frame is restored before activation so
// the view is on screen.
void CMDIFrameWnd::ActivateFrameOf(CView* view) {
  if (CMDIChildWnd* frame = view->GetParentFrame()) {
    frame->show();
    if (frame->isMinimized()) frame->showNormal();
    m_mdiArea->setActiveSubWindow(frame);
  }
}

// Repeated calls with the same number return the same action; this is how menus, tool bars and
// keys share it. The object name holds the number so that UpdateAction can read it back. Example:
// the string "Save the document\nSave" gives status tip "Save the document" and tool tip "Save". A
// string with no newline becomes the status tip only.
QAction* CMDIFrameWnd::Action(unsigned id) {
  auto it = m_actions.find(id);
  if (it != m_actions.end()) return it->second;
  auto* action = new QAction(this);
  action->setObjectName(QString::number(id));
  QString texts = ToQString(LoadString(id));
  int nl = texts.indexOf(QLatin1Char('\n'));
  action->setStatusTip(nl < 0 ? texts : texts.left(nl));
  if (nl >= 0) action->setToolTip(texts.mid(nl + 1));
  // Triggering does not call a handler directly: RouteCommand checks the enable state again first.
  QObject::connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
  m_actions.emplace(id, action);
  return action;
}

// With ui null the call carries out the command; with a ui it only updates it. The search stops at
// the first of view, frame handlers and application that reports handling the number, so the view
// is asked before the frame.
bool CMDIFrameWnd::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, ui)) return true;
  if (CCmdTarget::OnCmdMsg(id, ui)) return true;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, ui);
}

void CMDIFrameWnd::RouteCommand(unsigned id) {
  // The state may have changed since the last update: ask again first.
  QAction* action = Action(id);
  UpdateAction(action);
  if (!action->isEnabled()) return;
  OnCmdMsg(id, nullptr);
  // Every action and pane is refreshed afterwards, since the command may have changed what other
  // commands allow.
  UpdateAllActions();
}

// A number that no handler answers ends disabled, so menu entries with no handler grey out.
void CMDIFrameWnd::UpdateAction(QAction* action) {
  unsigned id = action->objectName().toUInt();
  ActionCmdUI ui(id, action);
  if (!OnCmdMsg(id, &ui)) action->setEnabled(false);
}

// Panes numbered ID_SEPARATOR, and those from ID_INDICATOR_CAPS up, get no update; the others are
// offered to handlers through PaneCmdUI. Pane indices match m_paneIds because CreateStatusBar
// appends to both together.
void CMDIFrameWnd::UpdateAllActions() {
  for (auto& [id, action] : m_actions) UpdateAction(action);
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    if (m_paneIds[i] == ID_SEPARATOR || m_paneIds[i] >= ID_INDICATOR_CAPS) continue;
    PaneCmdUI ui(m_paneIds[i], m_panes[i]);
    OnCmdMsg(m_paneIds[i], &ui);
  }
}

void CMDIFrameWnd::OnIdleUpdate() {
  UpdateAllActions();
  // A document's state shows in its caption (a list cut at the display limit).
  UpdateFrameTitles();
  // A fly-by hint lasts while the pointer is on its tool-bar button; the
  // leave notice alone does not always come (a tool tip or a disabled button
  // takes it), so check where the pointer is.
  if (m_flyBySource && QApplication::widgetAt(QCursor::pos()) != m_flyBySource.data()) {
    // Clearing the source first means the idle message is restored once, not on every pass.
    m_flyBySource = nullptr;
    SetMessageText(QString());
  }
}

// Entries are a flat list in which Popup and EndPopup bracket nesting. stack holds the open
// popups, and only top-level ones become the resource's bar menus. Each popup is refreshed from
// aboutToShow, so states are worked out only when a menu opens. Loading a resource number again
// replaces its popup list.
void CMDIFrameWnd::LoadMenus(const std::vector<MenuResource>& menus) {
  for (const MenuResource& res : menus) {
    BuiltMenu built;
    std::vector<QMenu*> stack;
    for (const MenuEntry& e : res.entries) {
      switch (e.kind) {
        case MenuEntry::Popup: {
          // Top-level popups are parented to the frame, so menuBar()->clear() in SetMenuResource
          // only detaches them and they can be shown again later.
          auto* menu = new QMenu(QString::fromUtf8(e.label), stack.empty() ? static_cast<QWidget*>(this) : stack.back());
          if (stack.empty()) {
            built.popups.push_back(menu);
          } else {
            stack.back()->addMenu(menu);
          }
          QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdatePopup(menu); });
          stack.push_back(menu);
          break;
        }
        case MenuEntry::EndPopup:
          stack.pop_back();
          break;
        case MenuEntry::Separator:
          stack.back()->addSeparator();
          break;
        case MenuEntry::Item: {
          QAction* action = Action(e.id);
          stack.back()->addAction(action);
          // Labels are stored per popup rather than set now, because one action may sit in several
          // menus with different texts; UpdatePopup applies them when the menu opens.
          m_popupLabels[stack.back()].emplace_back(action, QString::fromUtf8(e.label));
          break;
        }
        case MenuEntry::RecentFiles:
          // Six recent-file actions, ID_FILE_MRU_FILE1 and the five numbers after it, are added.
          // Only the first gets the entry's label stored here.
          for (unsigned i = 0; i < 6; ++i) {
            QAction* action = Action(ID_FILE_MRU_FILE1 + i);
            stack.back()->addAction(action);
            if (i == 0) m_popupLabels[stack.back()].emplace_back(action, QString::fromUtf8(e.label));
          }
          break;
        case MenuEntry::WindowList:
          // operator[] only creates an empty list, which marks this popup to get the open-window
          // list each time it is shown.
          m_windowListActions[stack.back()];
          break;
      }
    }
    m_menus[res.id] = std::move(built);
  }
}

// Returns null for an unknown menu number or for an index outside the top-level popups.
QMenu* CMDIFrameWnd::Popup(unsigned menuId, int index) const {
  auto it = m_menus.find(menuId);
  if (it == m_menus.end() || index < 0 || index >= static_cast<int>(it->second.popups.size())) return nullptr;
  return it->second.popups[static_cast<std::size_t>(index)];
}

void CMDIFrameWnd::SetMenuResource(unsigned id) {
  // Showing the menu already shown, or one never loaded, does nothing, so OnActiveChildChanged can
  // call this on every activation.
  if (id == m_currentMenu || !m_menus.count(id)) return;
  m_currentMenu = id;
  QMenuBar* bar = menuBar();
  bar->clear();
  for (QMenu* popup : m_menus[id].popups) bar->addMenu(popup);
  bar->setObjectName(QString::number(id));
}

void CMDIFrameWnd::UpdatePopup(QMenu* menu) {
  // One action serves several menus; each menu puts its own label on it.
  if (auto it = m_popupLabels.find(menu); it != m_popupLabels.end())
    for (auto& [action, label] : it->second) action->setText(label);
  // Skips separators, submenu entries and actions with no object name; the window-list entries are
  // among the ones without a name.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || action->menu()) continue;
    if (action->objectName().isEmpty()) continue;
    UpdateAction(action);
  }
  if (m_windowListActions.count(menu)) UpdateWindowList(menu);
}

// Last time's entries, separator included, are removed and deleted later. The list is then rebuilt
// from the area's windows in the area's order; with no windows, not even the separator is left.
void CMDIFrameWnd::UpdateWindowList(QMenu* menu) {
  std::vector<QAction*>& list = m_windowListActions[menu];
  for (QAction* a : list) {
    menu->removeAction(a);
    a->deleteLater();
  }
  list.clear();
  const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
  if (windows.isEmpty()) return;
  list.push_back(menu->addSeparator());
  // Windows of the same title are told apart by their folders.
  std::map<QString, int> titles;
  for (QMdiSubWindow* w : windows) ++titles[w->windowTitle()];
  int n = 0;
  for (QMdiSubWindow* w : windows) {
    QString title = w->windowTitle();
    // Each window whose title is shared, and whose document has a path, gets that file's folder
    // appended. An unsaved document keeps the bare title.
    if (titles[title] > 1) {
      auto* child = dynamic_cast<CMDIChildWnd*>(w);
      const CDocument* doc = child && child->GetActiveView() ? child->GetActiveView()->GetDocument() : nullptr;
      if (doc && !doc->GetPathName().empty())
        title += QStringLiteral("  (%1)").arg(QFileInfo(PathToQString(doc->GetPathName())).absolutePath());
    }
    // Doubling the ampersand keeps it from being read as a mnemonic marker.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Only 1 to 9 are keys; later windows are chosen by pointer or arrows.
    ++n;
    // Example: the third window, titled Notes, becomes "&3 Notes" with key 3; the tenth becomes
    // "10 Notes" with no key.
    QAction* a = menu->addAction(n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                        : QStringLiteral("%1 %2").arg(n).arg(title));
    a->setCheckable(true);
    a->setChecked(w == m_mdiArea->activeSubWindow());
    QObject::connect(a, &QAction::triggered, m_mdiArea, [this, w] { m_mdiArea->setActiveSubWindow(w); });
    list.push_back(a);
  }
}

// Keys for one command are gathered first so that a single setShortcuts call gives the action all
// of them; setting them entry by entry would keep only the last. Each key string is parsed in
// QKeySequence's portable form, such as "Ctrl+S".
void CMDIFrameWnd::LoadAccelerators(const std::vector<Accelerator>& accelerators) {
  std::map<unsigned, QList<QKeySequence>> keys;
  for (const Accelerator& a : accelerators) keys[a.command].append(QKeySequence(QString::fromLatin1(a.keys)));
  for (auto& [id, sequences] : keys) {
    QAction* action = Action(id);
    action->setShortcuts(sequences);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);  // keys work whichever menu is shown
  }
}

// Buttons reuse the command actions, so a button's state follows its menu item. The bar's object
// name is its number, which the ID_VIEW_TOOLBAR command looks up.
QToolBar* CMDIFrameWnd::CreateToolBar(unsigned id, const std::vector<unsigned>& buttons) {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QString::number(id));
  bar->setIconSize(QSize(16, 16));
  for (unsigned b : buttons) {
    if (b == ID_SEPARATOR) {
      bar->addSeparator();
    } else {
      bar->addAction(Action(b));
    }
  }
  addToolBar(Qt::TopToolBarArea, bar);
  return bar;
}

// The first pane is the message pane that SetMessageText and MessageText use. Separator panes get
// no object name. Each pane's number is kept in m_paneIds at the same index.
void CMDIFrameWnd::CreateStatusBar(const std::vector<unsigned>& indicators) {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QString::number(ID_VIEW_STATUS_BAR));
  for (unsigned id : indicators) {
    auto* pane = new QLabel(bar);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (id != ID_SEPARATOR) pane->setObjectName(QString::number(id));
    // Numbers from ID_INDICATOR_CAPS to ID_INDICATOR_KANA are key indicators, placed on the right
    // as permanent widgets.
    if (id >= ID_INDICATOR_CAPS && id <= ID_INDICATOR_KANA) {
      // Wide enough for the indicator's text; the text shows only when the
      // platform reports the key's state, which it does not here.
      pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(ToQString(LoadString(id))) + 8);
      bar->addPermanentWidget(pane);
    } else {
      // The message and status panes share the width; later panes fit their text.
      bar->addWidget(pane, m_panes.size() < 2 ? 1 : 0);
    }
    m_panes.push_back(pane);
    m_paneIds.push_back(id);
  }
  // The message pane starts out showing the idle text.
  SetMessageText(QString());
}

// Empty text shows the string loaded for ids::IdleMessage, so clearing a hint restores it; without
// panes nothing happens.
void CMDIFrameWnd::SetMessageText(const QString& text) {
  if (m_panes.empty()) return;
  m_panes.front()->setText(text.isEmpty() ? ToQString(LoadString(ids::IdleMessage)) : text);
}

QString CMDIFrameWnd::MessageText() const { return m_panes.empty() ? QString() : m_panes.front()->text(); }

// Example: program title "App" with an active child titled "a.txt" shows "App - a.txt"; with no
// active document it shows just "App". The shown title is kept so that event() can put it back.
void CMDIFrameWnd::UpdateFrameTitles() {
  for (QMdiSubWindow* w : m_mdiArea->subWindowList())
    if (auto* child = dynamic_cast<CMDIChildWnd*>(w)) child->UpdateTitle();
  CMDIChildWnd* active = GetActiveDocument() ? MDIGetActive() : nullptr;
  m_strShownTitle = active ? m_strTitle + QStringLiteral(" - ") + active->windowTitle() : m_strTitle;
  setWindowTitle(m_strShownTitle);
}

// With no active document, or a document with no template, this falls back to m_defaultMenu.
unsigned CMDIFrameWnd::MenuForActiveDocument() const {
  CDocument* doc = GetActiveDocument();
  if (doc && doc->GetDocTemplate()) return doc->GetDocTemplate()->GetResourceId();
  return m_defaultMenu;
}

// The last view is held in a QPointer, so a destroyed one reads as null and gets no deactivation
// call. Views are told first, then the menu switches, then titles and action states follow the new
// active view.
void CMDIFrameWnd::OnActiveChildChanged() {
  CView* view = GetActiveView();
  if (view != m_lastActiveView.data()) {
    if (m_lastActiveView) m_lastActiveView->OnActivateView(false);
    m_lastActiveView = view;
    if (view) view->OnActivateView(true);
  }
  SetMenuResource(MenuForActiveDocument());
  UpdateFrameTitles();
  UpdateAllActions();
}

// Example: area 900x600, step 24, ten windows. room = 600 / 3 / 24 = 8, steps = min(9, 8) = 8, and
// the size is 708x408. Windows one to nine step down from 0 to 192 px, and the tenth starts again
// at 0. They are raised in list order, then the window that was active is activated again.
void CMDIFrameWnd::CascadeSubWindows() {
  // Each window keeps at least two thirds of the area; past as many steps as
  // that allows, the cascade starts again at the corner.
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList())
    if (w->isVisible() && !w->isMinimized()) windows.append(w);
  if (windows.isEmpty()) return;
  QMdiSubWindow* active = m_mdiArea->activeSubWindow();
  const QRect area = m_mdiArea->viewport()->rect();
  const int step = std::max(16, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()));
  const int room = std::max(0, std::min(area.width(), area.height()) / 3 / step);
  const int steps = std::min(static_cast<int>(windows.size()) - 1, room);
  const QSize size(area.width() - steps * step, area.height() - steps * step);
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    const int offset = (i % (steps + 1)) * step;
    w->setGeometry(QRect(area.topLeft() + QPoint(offset, offset), size));
    w->raise();
  }
  if (active) m_mdiArea->setActiveSubWindow(active);
}

// The last window takes the remainder of the division. Example: three windows stacked in 700 px
// get heights 233, 233 and 234.
void CMDIFrameWnd::TileSubWindows(Qt::Orientation orientation) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList())
    if (w->isVisible() && !w->isMinimized()) windows.append(w);
  if (windows.isEmpty()) return;
  QRect area = m_mdiArea->viewport()->rect();
  int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    QRect r;
    if (orientation == Qt::Vertical) {
      // One above the other, each the full width.
      int h = area.height() / n;
      r = QRect(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
    } else {
      int wdt = area.width() / n;
      r = QRect(i * wdt, 0, i == n - 1 ? area.width() - i * wdt : wdt, area.height());
    }
    w->setGeometry(r);
  }
}

// Status tips from hovered actions and buttons are consumed here rather than passed on to
// QMainWindow, so they land in the first pane; an empty tip restores the idle message.
bool CMDIFrameWnd::event(QEvent* event) {
  // A maximised child adds its own title to the frame's, which already
  // names the active document: keep the frame's.
  if (event->type() == QEvent::WindowTitleChange && !m_strShownTitle.isEmpty() && windowTitle() != m_strShownTitle) {
    setWindowTitle(m_strShownTitle);
    return true;
  }
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    SetMessageText(tip);
    // Remember a tool-bar button's hint, so that it goes with the pointer.
    QWidget* source = tip.isEmpty() ? nullptr : QApplication::widgetAt(QCursor::pos());
    // Only a tool button is remembered. A menu item's hint leaves the source null, so OnIdleUpdate
    // does not clear that hint.
    m_flyBySource = qobject_cast<QToolButton*>(source) ? source : nullptr;
    return true;
  }
  return QMainWindow::event(event);
}

// Any drag that carries URLs is accepted; non-local ones are skipped only when dropped.
void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // Brings the frame forward, then opens each local file in turn. Non-file URLs are ignored.
  activateWindow();
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) app->OpenDocumentFile(QStringToPath(url.toLocalFile()));
  event->acceptProposedAction();
}
