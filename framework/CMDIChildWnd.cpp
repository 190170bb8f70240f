#include "framework/CMDIChildWnd.h"

#include <QCloseEvent>
#include <QFileInfo>

#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/QtText.h"

CMDIChildWnd::CMDIChildWnd(CView* view) : m_pView(view) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view);
  UpdateTitle();
}

CView* CMDIChildWnd::ReleaseView() {
  CView* view = m_pView;
  m_pView = nullptr;
  if (view) {
    setWidget(nullptr);
  }
  return view;
}

void CMDIChildWnd::UpdateTitle() {
  const CDocument* doc = m_pView ? m_pView->GetDocument() : nullptr;
  if (!doc) return;
  QString title = ToQString(doc->GetFrameTitle());
  // A file's own name, which may hold characters that CP932 has not; what
  // the document adds to its title (a cut list's mark) stays.
  if (!doc->GetPathName().empty()) {
    const QString cp932Name = ToQString(doc->GetTitle());
    const QString added = title.startsWith(cp932Name) ? title.mid(cp932Name.size()) : QString();
    title = QFileInfo(PathToQString(doc->GetPathName())).fileName() + added;
  }
  if (m_pView->MarksEdits() && doc->IsModified()) title += QStringLiteral(" *");
  setWindowTitle(title);
}

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
  CDocument* doc = m_pView ? m_pView->GetDocument() : nullptr;
  // The last frame of a document closes the document, after the save question.
  if (doc && doc->GetViews().size() == 1) {
    CWinApp* app = AfxGetApp();
    if (app && !app->SaveModified(doc)) {
      event->ignore();
      return;
    }
    event->ignore();
    if (app) app->CloseDocument(doc);
    return;
  }
  QMdiSubWindow::closeEvent(event);
}
