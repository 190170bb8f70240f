#pragma once
// The plain child frame of a document's view in the main window.
#include <QMdiSubWindow>

class CView;

class CMDIChildWnd : public QMdiSubWindow {
 public:
  explicit CMDIChildWnd(CView* view);
  CView* GetActiveView() const { return m_pView; }
  // Takes the view out of the frame (its window lives on elsewhere).
  CView* ReleaseView();
  // Updates the caption from the document's title.
  void UpdateTitle();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CView* m_pView;
};
