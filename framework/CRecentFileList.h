#pragma once
// The most recently used files, newest first, kept in the settings under
// "Recent File List" as File1..FileN.
#include <QString>
#include <QStringList>

class CRecentFileList {
 public:
  explicit CRecentFileList(int size) : m_nSize(size) {}
  void Add(const QString& path);
  void Remove(int index);
  int GetSize() const { return m_nSize; }
  const QStringList& Files() const { return m_files; }
  // The menu text of entry index: "&1 name", with a long path cut in the middle.
  QString GetDisplayName(int index) const;

  void ReadList();
  void WriteList() const;

 private:
  int m_nSize;
  QStringList m_files;
};
