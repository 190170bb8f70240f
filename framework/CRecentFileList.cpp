/*
 * Keeps absolute, cleaned file paths newest first, trimmed to the size given at construction, and
 * loads or saves them through QSettings. Paths read back from the settings are used as stored.
 */
#include "framework/CRecentFileList.h"

#include <QDir>
#include <QSettings>

#include "framework/SettingsKey.h"

void CRecentFileList::Add(const QString& path) {
  // Cleaning the absolute path makes "a/../b.txt" and "b.txt" in the same folder one entry;
  // removeAll drops the old copy before the path goes to the front.
  QString full = QDir::cleanPath(QDir::current().absoluteFilePath(path));
  m_files.removeAll(full);
  m_files.prepend(full);
  while (m_files.size() > m_nSize) m_files.removeLast();
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < m_files.size()) m_files.removeAt(index);
}

QString CRecentFileList::GetDisplayName(int index) const {
  QString path = m_files.value(index);
  QString shown = QDir::toNativeSeparators(QDir::current().relativeFilePath(path));
  // A path outside the current folder shows in full rather than climbing with "..".
  if (shown.startsWith(QStringLiteral(".."))) shown = path;
  constexpr int kMax = 60;
  // Example: a 100-character path becomes its first 20 characters, then "...", then its last 37:
  // 60 characters in all.
  if (shown.size() > kMax) shown = shown.left(20) + QStringLiteral("...") + shown.right(kMax - 23);
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void CRecentFileList::ReadList() {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  settings.beginGroup(QStringLiteral("Recent File List"));
  m_files.clear();
  for (int i = 1; i <= m_nSize; ++i) {
    QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
    if (!file.isEmpty()) m_files.append(file);
  }
}

void CRecentFileList::WriteList() const {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  settings.beginGroup(QStringLiteral("Recent File List"));
  // Clearing the group first means a shorter list leaves no old FileN keys behind.
  settings.remove(QString());
  for (int i = 0; i < m_files.size(); ++i) settings.setValue(QStringLiteral("File%1").arg(i + 1), m_files[i]);
}
