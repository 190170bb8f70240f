#include "app/MultiReplaceCommand.h"

#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "model/CSearchListDoc.h"
#include "model/DocKind.h"
#include "replace/MultiReplace.h"

void RunMultiReplaceCommand(CKorvaneApp& app) {
  if (app.ActiveKind() != kDocKindKeyList) return;
  auto* doc = dynamic_cast<CSearchListDoc*>(app.MainFrame()->GetActiveDocument());
  if (!doc) return;
  // The rows in list order; the document stays open while the dialogs are modal.
  RunMultiReplace(app, doc->Rows().GetResults(), doc->m_strFolder, app.MainFrame());
}
