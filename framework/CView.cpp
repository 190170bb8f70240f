/*
 * Links a view to its document and frame. Attaching and detaching keep the document's view list in
 * step with m_pDocument, and commands try the view's own handlers before the document's.
 */
#include "framework/CView.h"

#include "framework/CMDIChildWnd.h"

CView::~CView() { DetachDocument(); }

CMDIChildWnd* CView::GetParentFrame() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(w)) return frame;
  return nullptr;
}

bool CView::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (CCmdTarget::OnCmdMsg(id, ui)) return true;
  return m_pDocument && m_pDocument->OnCmdMsg(id, ui);
}

void CView::AttachDocument(CDocument* document) {
  // Leaving any earlier document first means the view is listed by at most one document.
  DetachDocument();
  m_pDocument = document;
  if (document) document->AddView(this);
}

void CView::DetachDocument() {
  if (m_pDocument) m_pDocument->RemoveView(this);
  m_pDocument = nullptr;
}
