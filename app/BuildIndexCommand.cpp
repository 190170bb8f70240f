/*
 * Asks for a folder, starting at the last searched folder or else the home folder, then builds its
 * index inside a modal progress dialog; cancelling the folder prompt does nothing.
 */
#include "app/BuildIndexCommand.h"

#include <QDir>

#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "dialogs/BrowseForFolder.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "search/CIndexProgressDlg.h"

void RunBuildIndexCommand(CKorvaneApp& app) {
  const QString initial = app.m_strFolder.empty() ? QDir::homePath() : ToQString(app.m_strFolder);
  QString chosen;
  if (!BrowseForFolder(app.MainFrame(), ToQString(LoadString(ids::IndexChooseFolder)), initial, chosen)) return;
  CIndexProgressDlg progress(app.MainFrame(), chosen.toStdString());
  progress.RunModal();
}
