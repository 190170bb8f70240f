/*
 * Runs the keyword search commands. Each fills a CKeywordSearchDlg with conditions, folder
 * settings, exclude masks, histories and listing limits. Only after acceptance are the masks, size
 * limit, histories and folder written back to the application and the search started. A new search
 * starts from copies of the application's last conditions and remembers copies of the accepted
 * ones. Searching again works on the list's own conditions or an empty set, and a search for
 * selected words starts from those words. New searches move their conditions into a freshly
 * created keyword list.
 */
#include "app/KeywordSearchCommands.h"

#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "app/CopyFolderSettings.h"
#include "dialogs/CKeywordSearchDlg.h"
#include "framework/Prompts.h"
#include "model/CSearchListDoc.h"
#include "model/DocKind.h"
#include "search/CommandKind.h"

namespace {

using Conditions = CKeywordSearchDlg::Conditions;

// Through the application, so the window's encoding setting applies.
void RunSearch(CKorvaneApp& app, CSearchListDoc& document) { app.RunSearch(kCommandKeywordSearch, document); }

// A new keyword list with the dialog's settings and conditions, searched.
void SearchIntoNewList(CKorvaneApp& app, const CKeywordSearchDlg& dialog, Conditions& conditions) {
  auto* document = dynamic_cast<CSearchListDoc*>(app.CreateDocumentOfKind(kDocKindKeyList));
  if (!document) return;
  // The conditions are moved in, so the caller must not use them after this call.
  document->m_conditions = std::move(conditions);
  CopyFolderSettings(dialog, *document);
  RunSearch(app, *document);
}

// The size limit to edit and the View menu's exclusions to show, which are
// the application's whichever document is searched.
void OfferListingLimits(const CKorvaneApp& app, CKeywordSearchDlg& dialog) {
  dialog.m_nMaxFileSize = app.m_listing.maxFileSize;
  dialog.m_bIgnoreFiles = app.m_listing.ignoreFiles;
  dialog.m_bSkipHidden = app.m_listing.skipHidden;
}

// The dialog's folder, mask and keywords join the histories once it was
// accepted and the search is about to run.
void RememberSearch(CKorvaneApp& app, const CKeywordSearchDlg& dialog, const Conditions& conditions) {
  std::vector<std::string> keywords;
  for (const auto& condition : conditions)
    if (condition) keywords.push_back(condition->m_strKeyword);
  app.RememberSearch(dialog.m_strFolder, dialog.m_strFileMask, keywords);
}

}  // namespace

void RunNewKeywordSearch(CKorvaneApp& app) {
  Conditions conditions;
  // The dialog gets copies, not the remembered objects, so a cancelled dialog leaves
  // app.m_lastConditions as they were.
  for (const auto& remembered : app.m_lastConditions) {
    if (!remembered) continue;
    conditions.push_back(std::make_unique<CSearchCond>());
    conditions.back()->Assign(*remembered);
  }
  CKeywordSearchDlg dialog(app.MainFrame(), &conditions);
  CopyFolderSettings(app, dialog);
  OfferExcludeMasks(app, dialog);
  OfferHistories(app, dialog);
  OfferListingLimits(app, dialog);
  if (DoModal(dialog) != QDialog::Accepted) return;
  app.TakeExcludeMasks(dialog.m_strExcludeMask);
  app.TakeMaxFileSize(dialog.m_nMaxFileSize);
  RememberSearch(app, dialog, conditions);
  // The remembered conditions are replaced by copies before the originals are moved into the new
  // list.
  app.m_lastConditions.clear();
  for (const auto& condition : conditions) {
    app.m_lastConditions.push_back(std::make_unique<CSearchCond>());
    app.m_lastConditions.back()->Assign(*condition);
  }
  CopyFolderSettings(dialog, app);
  SearchIntoNewList(app, dialog, conditions);
}

void SearchAgainKeywordList(CKorvaneApp& app, CSearchListDoc& document) {
  // With a folder of its own, the list's own conditions go to the dialog. Otherwise the dialog
  // gets an empty set, which replaces the list's conditions only once accepted.
  const bool own = !document.m_strFolder.empty();
  Conditions none;
  CKeywordSearchDlg dialog(app.MainFrame(), own ? &document.m_conditions : &none);
  if (own) {
    CopyFolderSettings(document, dialog);
  } else {
    CopyFolderSettings(app, dialog);
  }
  OfferExcludeMasks(app, dialog);
  OfferHistories(app, dialog);
  OfferListingLimits(app, dialog);
  if (DoModal(dialog) != QDialog::Accepted) return;
  app.TakeExcludeMasks(dialog.m_strExcludeMask);
  app.TakeMaxFileSize(dialog.m_nMaxFileSize);
  // Old results are removed only after acceptance, just before the list is searched again.
  document.Rows().RemoveAllResults();
  if (!own) document.m_conditions = std::move(none);
  RememberSearch(app, dialog, document.m_conditions);
  CopyFolderSettings(dialog, document);
  CopyFolderSettings(dialog, app);
  document.SetModifiedFlag();
  RunSearch(app, document);
}

// Each word becomes a condition with only its keyword set. The folder comes from the document
// whose rows were selected.
void SearchSelectedWords(CKorvaneApp& app, const CSearchListDoc& document, const std::vector<std::string>& words) {
  Conditions conditions;
  for (const std::string& word : words) {
    conditions.push_back(std::make_unique<CSearchCond>());
    conditions.back()->m_strKeyword = word;
  }
  CKeywordSearchDlg dialog(app.MainFrame(), &conditions);
  CopyFolderSettings(document, dialog);
  OfferExcludeMasks(app, dialog);
  OfferHistories(app, dialog);
  OfferListingLimits(app, dialog);
  if (DoModal(dialog) != QDialog::Accepted) return;
  app.TakeExcludeMasks(dialog.m_strExcludeMask);
  app.TakeMaxFileSize(dialog.m_nMaxFileSize);
  RememberSearch(app, dialog, conditions);
  CopyFolderSettings(dialog, app);
  SearchIntoNewList(app, dialog, conditions);
}
