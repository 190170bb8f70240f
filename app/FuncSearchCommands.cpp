/*
 * Runs the function search and function structure commands through modal dialogs. After a dialog
 * is accepted, its folder settings go into the target document and the application, and then the
 * application runs the search. A structure made from a function list goes through a temporary
 * keyword list: the list's rows feed the keyword document and a function map, the keyword search
 * runs, and CreateFuncTreeOf joins the hits with the map before the keyword list closes. A
 * structure made from a keyword list instead takes its map from a function list chosen in a
 * dialog. Cancelling a dialog returns before any document is created or changed.
 */
#include "app/FuncSearchCommands.h"

#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "app/CopyFolderSettings.h"
#include "dialogs/CFuncSearchDlg.h"
#include "dialogs/CSelectFuncListDlg.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/StringTable.h"
#include "model/CFuncMap.h"
#include "model/CFuncTreeDoc.h"
#include "model/CSearchListDoc.h"
#include "model/StructureSearch.h"
#include "search/CommandKind.h"

namespace {

// The dialog's four values into the document and the last settings.
void TakeSettings(CKorvaneApp& app, const CFuncSearchDlg& dialog, CSearchListDoc& doc) {
  CopyFolderSettings(dialog, doc);
  CopyFolderSettings(dialog, app);
  // Exclude masks and histories are kept only by the application. A function search adds no
  // keywords to the history, hence the empty list.
  app.TakeExcludeMasks(dialog.m_strExcludeMask);
  app.RememberSearch(dialog.m_strFolder, dialog.m_strFileMask, {});
}

void StructureFromFunctionList(CKorvaneApp& app, CSearchListDoc& list) {
  if (list.m_strFolder.empty()) {
    // A list read from CSV does not say where its sources are.
    MessageBox(LoadString(ids::NoStructureSources), MB_OK);
    CFuncSearchDlg dialog(CFuncSearchDlg::modeStructureSearch, app.MainFrame());
    CopyFolderSettings(app, dialog);
    OfferExcludeMasks(app, dialog);
  OfferHistories(app, dialog);
    // Cancelling here leaves the function list as it was and makes no structure.
    if (DoModal(dialog) != QDialog::Accepted) return;
    // Taking the dialog's folder into the list must not count as an edit, so the modified flag is
    // saved before the copy and put back after it.
    const bool modified = list.IsModified();
    TakeSettings(app, dialog, list);
    list.SetModifiedFlag(modified);
  }
  // The keyword list lives only until the structure is made; if it cannot be created, nothing is
  // made.
  auto* keywords = dynamic_cast<CSearchListDoc*>(app.CreateDocumentOfKind(kDocKindKeyList));
  if (!keywords) return;
  CFuncMap funcMap;
  PrepareStructureSearch(list.Rows().GetResults(), *keywords, funcMap);
  // The keyword search runs over the same folder and masks as the function list.
  CopySearchSettings(list, *keywords);
  app.RunSearch(kCommandStructureSearch, *keywords);
  // The keyword list is only the way to the calls, and the structure keeps
  // a copy of each: its rows leave the display limit before the structure
  // opens, and the list closes once the structure is made.
  keywords->Rows().SetUnshown();
  CreateFuncTreeOf(app, *keywords, funcMap);
  // The keyword list is closed whether or not the structure was made.
  app.CloseDocument(keywords);
}

void StructureFromKeywordList(CKorvaneApp& app, CSearchListDoc& keywords) {
  CSelectFuncListDlg dialog(app.MainFrame());
  dialog.m_strActiveTitle = keywords.GetTitle();
  if (DoModal(dialog) != QDialog::Accepted) return;
  // No choice, or a chosen document that is not a search list, ends the command.
  auto* list = dynamic_cast<CSearchListDoc*>(dialog.m_pChosen);
  if (!list) return;
  CFuncMap funcMap;
  // A chosen list with no view adds no functions, so the structure is made from the keywords with
  // an empty map.
  if (list->GetFirstView()) FillFuncMap(list->Rows().GetResults(), funcMap);
  CreateFuncTreeOf(app, keywords, funcMap);
}

}  // namespace

void RunFuncSearch(CKorvaneApp& app) {
  CFuncSearchDlg dialog(CFuncSearchDlg::modeFunctionSearch, app.MainFrame());
  CopyFolderSettings(app, dialog);
  OfferExcludeMasks(app, dialog);
  OfferHistories(app, dialog);
  if (DoModal(dialog) != QDialog::Accepted) return;
  // The function list is created only after acceptance, so cancelling leaves no empty document
  // behind.
  auto* doc = dynamic_cast<CSearchListDoc*>(app.CreateDocumentOfKind(kDocKindFuncList));
  if (!doc) return;
  TakeSettings(app, dialog, *doc);
  app.RunSearch(kCommandFunctionSearch, *doc);
}

void SearchFuncListAgain(CKorvaneApp& app, CSearchListDoc& list) {
  CFuncSearchDlg dialog(CFuncSearchDlg::modeFunctionSearch, app.MainFrame());
  // A list with no folder of its own starts from the application's last settings.
  if (list.m_strFolder.empty()) {
    CopyFolderSettings(app, dialog);
  } else {
    CopyFolderSettings(list, dialog);
  }
  OfferExcludeMasks(app, dialog);
  OfferHistories(app, dialog);
  if (DoModal(dialog) != QDialog::Accepted) return;
  // Old results are dropped only once the dialog is accepted. The list is then marked modified,
  // because its contents are about to change.
  list.Rows().RemoveAllResults();
  TakeSettings(app, dialog, list);
  list.SetModifiedFlag();
  app.RunSearch(kCommandFunctionSearch, list);
}

void SearchFuncStructure(CKorvaneApp& app, CSearchListDoc& doc) {
  if (doc.GetDocKind() == kDocKindFuncList) {
    StructureFromFunctionList(app, doc);
  } else {
    StructureFromKeywordList(app, doc);
  }
}

// On each failure path, funcMap is emptied here, so the caller does not have to clear it.
bool CreateFuncTreeOf(CKorvaneApp& app, const CSearchListDoc& keywords, CFuncMap& funcMap) {
  auto* tree = dynamic_cast<CFuncTreeDoc*>(app.CreateDocumentOfKind(kDocKindFuncTree));
  if (!tree) {
    funcMap.DeleteAll();
    return false;
  }
  if (!keywords.CreateFuncTree(funcMap, *tree)) {
    funcMap.DeleteAll();
    return false;
  }
  return true;
}
