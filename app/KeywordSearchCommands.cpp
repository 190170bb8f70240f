#include "app/KeywordSearchCommands.h"

#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "dialogs/CKeywordSearchDlg.h"
#include "framework/Prompts.h"
#include "model/CSearchListDoc.h"
#include "model/DocKind.h"
#include "search/CSearchProgressDlg.h"
#include "search/CommandKind.h"

namespace {

using Conditions = CKeywordSearchDlg::Conditions;

void FillSettings(CKeywordSearchDlg& dialog, const std::string& folder, int subFolders, const std::string& mask,
                  int kind) {
  dialog.m_strFolder = folder;
  dialog.m_bSubFolders = subFolders;
  dialog.m_strFileMask = mask;
  dialog.m_nFileKind = kind;
}

void RememberSettings(CKorvaneApp& app, const CKeywordSearchDlg& dialog) {
  app.m_strFolder = dialog.m_strFolder;
  app.m_bSubFolders = dialog.m_bSubFolders;
  app.m_strFileMask = dialog.m_strFileMask;
  app.m_nFileKind = dialog.m_nFileKind;
}

void TakeSettings(CSearchListDoc& document, const CKeywordSearchDlg& dialog) {
  document.m_strFolder = dialog.m_strFolder;
  document.m_bSubFolders = dialog.m_bSubFolders;
  document.m_strFileMask = dialog.m_strFileMask;
  document.m_nFileKind = dialog.m_nFileKind;
}

void RunSearch(CKorvaneApp& app, CSearchListDoc& document) {
  CSearchProgressDlg progress(app.MainFrame(), kCommandKeywordSearch, &document);
  progress.RunModal();
}

// A new keyword list with the dialog's settings and conditions, searched.
void SearchIntoNewList(CKorvaneApp& app, const CKeywordSearchDlg& dialog, Conditions& conditions) {
  auto* document = dynamic_cast<CSearchListDoc*>(app.CreateDocumentOfKind(kDocKindKeyList));
  if (!document) return;
  document->m_conditions = std::move(conditions);
  TakeSettings(*document, dialog);
  RunSearch(app, *document);
}

}  // namespace

void RunNewKeywordSearch(CKorvaneApp& app) {
  Conditions conditions;
  for (const auto& remembered : app.m_lastConditions) {
    if (!remembered) continue;
    conditions.push_back(std::make_unique<CSearchCond>());
    conditions.back()->Assign(*remembered);
  }
  CKeywordSearchDlg dialog(app.MainFrame(), &conditions);
  FillSettings(dialog, app.m_strFolder, app.m_bSubFolders, app.m_strFileMask, app.m_nFileKind);
  if (DoModal(dialog) != QDialog::Accepted) return;
  app.m_lastConditions.clear();
  for (const auto& condition : conditions) {
    app.m_lastConditions.push_back(std::make_unique<CSearchCond>());
    app.m_lastConditions.back()->Assign(*condition);
  }
  RememberSettings(app, dialog);
  SearchIntoNewList(app, dialog, conditions);
}

void SearchAgainKeywordList(CKorvaneApp& app, CSearchListDoc& document) {
  const bool own = !document.m_strFolder.empty();
  Conditions none;
  CKeywordSearchDlg dialog(app.MainFrame(), own ? &document.m_conditions : &none);
  if (own) {
    FillSettings(dialog, document.m_strFolder, document.m_bSubFolders, document.m_strFileMask, document.m_nFileKind);
  } else {
    FillSettings(dialog, app.m_strFolder, app.m_bSubFolders, app.m_strFileMask, app.m_nFileKind);
  }
  if (DoModal(dialog) != QDialog::Accepted) return;
  document.Rows().RemoveAllResults();
  if (!own) document.m_conditions = std::move(none);
  TakeSettings(document, dialog);
  RememberSettings(app, dialog);
  document.SetModifiedFlag();
  RunSearch(app, document);
}

void SearchSelectedWords(CKorvaneApp& app, const CSearchListDoc& document, const std::vector<std::string>& words) {
  Conditions conditions;
  for (const std::string& word : words) {
    conditions.push_back(std::make_unique<CSearchCond>());
    conditions.back()->m_strKeyword = word;
  }
  CKeywordSearchDlg dialog(app.MainFrame(), &conditions);
  FillSettings(dialog, document.m_strFolder, document.m_bSubFolders, document.m_strFileMask, document.m_nFileKind);
  if (DoModal(dialog) != QDialog::Accepted) return;
  RememberSettings(app, dialog);
  SearchIntoNewList(app, dialog, conditions);
}
