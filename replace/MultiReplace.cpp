#include "replace/MultiReplace.h"

#include <QDialog>
#include <fstream>
#include <iterator>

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
#include "textview/CEditTextDoc.h"
#include "model/UnifiedDiff.h"

namespace {

// The file's bytes as UTF-8 text, for the diff.
std::string AsUtf8(const std::string& bytes, platform::FileEncoding encoding) {
  using platform::TextEncoding;
  return TextEncoding::Encode(TextEncoding::Decode(bytes, encoding), {platform::Encoding::Utf8, false});
}

// What saving would change: each replaced file's open document against the
// file on disk, as `korvane-cli replace --dry-run` prints it.
std::string ReplacedFilesDiff(CWinApp& app, const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& file : files) {
    const std::string path = platform::CodePage::ToUtf8(file);
    auto* doc = dynamic_cast<CEditTextDoc*>(app.FindOpenDocument(kDocKindEditText, path));
    if (!doc) continue;
    std::ifstream in(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out += UnifiedDiff::Make(path, path, AsUtf8(before, doc->Encoding()), AsUtf8(doc->FileBytes(), doc->Encoding()));
  }
  return out;
}

}  // namespace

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
  save.m_diff = [&app, files = walk.m_replacedFiles] { return ReplacedFilesDiff(app, files); };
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
