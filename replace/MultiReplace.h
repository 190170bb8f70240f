#pragma once
// The multi-replace command: the condition list, the confirmation walk, the
// summary, the save dialog and the saving of the replaced documents.
#include <string>
#include <vector>

class CReplaceCond;
class CSearchResult;
class CWinApp;
class QWidget;

// files: CP932 paths in walk order; conditions: the chosen ones, in order;
// folder: the folder the save dialog offers (CP932). Saved documents take
// their destination as their path.
void ReplaceInFiles(CWinApp& app, const std::vector<std::string>& files,
                    const std::vector<const CReplaceCond*>& conditions, const std::string& folder, QWidget* parent);

// The whole command: the condition list of the results (rows in list order),
// then ReplaceInFiles with the checked conditions and the results' files.
void RunMultiReplace(CWinApp& app, const std::vector<CSearchResult*>& results, const std::string& folder,
                     QWidget* parent);
