#include "replace/MultiReplace.h"

#include <QDialog>

#include "framework/CDocument.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/StringTable.h"
#include "model/DocKind.h"
#include "platform/CodePage.h"
#include "replace/CMultiReplaceDlg.h"
#include "replace/CReplaceConfirmDlg.h"
#include "replace/CSaveReplacedDlg.h"

void ReplaceInFiles(CWinApp& app, const std::vector<std::string>& files,
                    const std::vector<const CReplaceCond*>& conditions, const std::string& folder, QWidget* parent) {
  CReplaceConfirmDlg walk(parent);
  walk.m_files = files;
  walk.m_conditions = conditions;
  // A cancelled walk leaves its replacements in the open documents, unsaved.
  if (walk.DoModalWalk() != QDialog::Accepted) return;
  if (walk.m_nFoundCount == 0) {
    MessageBox(LoadString(ids::NothingToReplace), MB_ICONINFORMATION);
    return;
  }
  MessageBox(FormatString(ids::ReplaceSummary,
                          {std::to_string(walk.m_nFoundCount), std::to_string(walk.m_nReplacedCount)}),
             MB_ICONINFORMATION);
  if (walk.m_nReplacedCount == 0) return;

  CSaveReplacedDlg save(parent);
  save.m_files = walk.m_replacedFiles;
  save.m_strFolder = folder;
  if (DoModal(save) != QDialog::Accepted) return;
  for (std::size_t i = 0; i < save.m_files.size() && i < save.m_destinations.size(); ++i) {
    // A document closed in the meantime has nothing left to save.
    CDocument* doc = app.FindOpenDocument(kDocKindEditText, platform::CodePage::ToUtf8(save.m_files[i]));
    if (!doc) continue;
    // A failure has been reported by the document; the others are still saved.
    app.DoSave(doc, platform::CodePage::ToUtf8(save.m_destinations[i]));
  }
}

void RunMultiReplace(CWinApp& app, const std::vector<CSearchResult*>& results, const std::string& folder,
                     QWidget* parent) {
  CMultiReplaceDlg list(parent, results);
  if (DoModal(list) != QDialog::Accepted) return;
  // The conditions live with the list dialog until the command ends.
  std::vector<const CReplaceCond*> conditions;
  for (const auto& cond : list.CheckedConditions()) conditions.push_back(cond.get());
  ReplaceInFiles(app, list.Files(), conditions, folder, parent);
}
