#include "app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include "app/AppImages.h"
#include "app/AppResources.h"
#include "app/CKorvaneApp.h"
#include "textview/CEditTextView.h"
#include "framework/Resource.h"
#include "framework/AfxIds.h"
#include "framework/QtText.h"
#include "framework/SettingsKey.h"
#include "framework/StringTable.h"

namespace {
const QString kBarState = QStringLiteral("Control/Bar State");
}

CMainFrame::CMainFrame() {
  setObjectName(QString::number(IDR_MAINFRAME));
  m_defaultMenu = IDR_MAINFRAME;
  SetAppTitle(ToQString(LoadString(IDR_MAINFRAME)));
  setWindowIcon(ProgramIcon());
  // The status pane is the active view's; the frame only keeps it empty.
  OnUpdate(ID_INDICATOR_STATUS, [](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(std::string());
  });
  // The encoding pane is a text view's too.
  OnUpdate(ID_INDICATOR_ENCODING, [](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(std::string());
  });
}

bool CMainFrame::LoadFrame() {
  LoadMenus(MenuResources());
  SetMenuResource(IDR_MAINFRAME);
  LoadAccelerators(AcceleratorTable());

  QToolBar* bar = CreateToolBar(ID_VIEW_TOOLBAR, ToolBarButtons());
  bar->setIconSize(QSize(16, 16));
  for (unsigned id : ToolBarButtons())
    if (id != ID_SEPARATOR) Action(id)->setIcon(ToolBarIcon(id));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  bar->setMovable(true);
  bar->setWindowTitle(QString::fromUtf8("ﾂｰﾙ ﾊﾞｰ"));

  CreateStatusBar(StatusIndicators());
  Pane(1)->setMinimumWidth(Pane(0)->sizeHint().width());
  LoadBarState();

  SetImageList(SplitImageStrip(ItemImageStrip(), 16));
  if (ImageList().size() != 5) return false;

  for (unsigned id : {IDR_EDITTEXT, IDR_KEYLIST, IDR_FUNCLIST, IDR_FUNCTREE}) SetDocumentIcon(id, DocumentKindIcon(id));

  // A place of our own from the start, so that the window manager and the
  // dialogs centred over the window know where it is.
  resize(900, 640);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect free = screen->availableGeometry();
    move(free.center() - rect().center());
  }
  RestoreWindowPlacement();
  qApp->installEventFilter(this);
  UpdateAllActions();
  return true;
}

void CMainFrame::SaveBarState() const {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  settings.setValue(kBarState + QStringLiteral("/Layout"), saveState());
  // Whether the user hid the bar, also while the window itself is hidden.
  settings.setValue(kBarState + QStringLiteral("/StatusBar"), !statusBar()->isHidden());
  settings.setValue(kBarState + QStringLiteral("/Window"), saveGeometry());
}

void CMainFrame::RestoreWindowPlacement() {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  QByteArray placement = settings.value(kBarState + QStringLiteral("/Window")).toByteArray();
  if (!placement.isEmpty()) restoreGeometry(placement);
}

void CMainFrame::LoadBarState() {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  QByteArray layout = settings.value(kBarState + QStringLiteral("/Layout")).toByteArray();
  if (!layout.isEmpty()) restoreState(layout);
  statusBar()->setVisible(settings.value(kBarState + QStringLiteral("/StatusBar"), true).toBool());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Delete belongs to the text editor when a text view is active; elsewhere
  // it is the views' delete command.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && dynamic_cast<CEditTextView*>(GetActiveView())) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      event->accept();
      return true;
    }
  }
  return CMDIFrameWnd::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  CKorvaneApp* app = KorvaneApp();
  if (app && !app->SaveAllModified()) {
    event->ignore();
    return;
  }
  SaveBarState();
  hide();
  if (app) {
    // A view still being emptied stops at its next step.
    app->SetExitFlag();
    app->CloseFindReplace();
    app->CloseAllDocuments();
  }
  event->accept();
}
