#pragma once
// The application's last settings, the search dialogs and the result lists
// each keep the folder, sub-folder flag, mask and file kind under the same
// names; this copies the four from one to another.
template <class From, class To>
void CopyFolderSettings(const From& from, To& to) {
  to.m_strFolder = from.m_strFolder;
  to.m_bSubFolders = from.m_bSubFolders;
  to.m_strFileMask = from.m_strFileMask;
  to.m_nFileKind = from.m_nFileKind;
}

// The application's exclude masks, with the ones used before, into a search
// dialog (they are the application's, whichever document is searched).
template <class App, class Dialog>
void OfferExcludeMasks(const App& app, Dialog& dialog) {
  dialog.m_strExcludeMask = app.m_listing.excludeMasks;
  dialog.m_excludeHistory = app.m_excludeHistory;
}

// The folders, masks and (for the keyword dialog) keywords searched before,
// for a search dialog's drop-downs.
template <class App, class Dialog>
void OfferHistories(const App& app, Dialog& dialog) {
  dialog.m_folderHistory = app.m_folderHistory.Entries();
  dialog.m_maskHistory = app.m_maskHistory.Entries();
  if constexpr (requires { dialog.m_keywordHistory; }) dialog.m_keywordHistory = app.m_keywordHistory.Entries();
}
