/*
 * Stores each file's incomplete marks in a QSettings group, keyed by the hex of the path's bytes.
 * Each value is a four-item list: size, modification time in milliseconds, cutAt and a stopped
 * flag. An entry counts only while the file's current size and time match the first two items, so
 * Get removes and ignores one whose file changed or vanished. Put removes the entry when there are
 * no marks or no file, and trims the group once it holds more than kMostEntries.
 */
#include "app/IncompleteListSettings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "framework/QtText.h"
#include "framework/SettingsKey.h"

namespace {

const QString kGroup = QStringLiteral("Incomplete Lists");
// Entries past this many go, those of files that changed or vanished first.
constexpr int kMostEntries = 200;

// A path is not a settings key (its separators would make groups).
QString KeyOf(const std::string& path) { return QString::fromLatin1(QByteArray::fromStdString(path).toHex()); }

// The size and time the entry was written for.
QStringList Stamp(const QString& file) {
  const QFileInfo info(file);
  // A missing file gives an empty stamp, which both Put and StillSaved treat as no entry.
  if (!info.exists()) return {};
  return {QString::number(info.size()), QString::number(info.lastModified().toMSecsSinceEpoch())};
}

bool StillSaved(const QString& key, const QStringList& value) {
  const QStringList stamp = Stamp(PathToQString(QByteArray::fromHex(key.toLatin1()).toStdString()));
  // The size check also guards the indexing in Get. For example, a stored {"100", "42", "5", "1"}
  // matches only while the file is still 100 bytes with time 42.
  return value.size() == 4 && !stamp.isEmpty() && value.mid(0, 2) == stamp;
}

}  // namespace

void IncompleteListSettings::Put(const std::string& path, const IncompleteMarks& marks) {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  settings.beginGroup(kGroup);
  const QString key = KeyOf(path);
  const QStringList stamp = Stamp(PathToQString(path));
  if (!marks.Any() || stamp.isEmpty()) {
    settings.remove(key);
    return;
  }
  settings.setValue(key, stamp + QStringList{QString::number(marks.cutAt), marks.stopped ? "1" : "0"});
  const QStringList keys = settings.childKeys();
  // Trimming runs only past the limit. First every stale entry goes; then, if the group is still
  // over, others go in childKeys order until kMostEntries remain. The entry just written is never
  // removed.
  if (keys.size() <= kMostEntries) return;
  int left = static_cast<int>(keys.size());
  for (const QString& other : keys)
    if (other != key && !StillSaved(other, settings.value(other).toStringList())) {
      settings.remove(other);
      --left;
    }
  for (const QString& other : keys)
    if (left > kMostEntries && other != key && settings.contains(other)) {
      settings.remove(other);
      --left;
    }
}

IncompleteMarks IncompleteListSettings::Get(const std::string& path) {
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  settings.beginGroup(kGroup);
  const QString key = KeyOf(path);
  const QStringList value = settings.value(key).toStringList();
  if (value.isEmpty()) return {};
  if (!StillSaved(key, value)) {
    settings.remove(key);  // another file by now
    return {};
  }
  IncompleteMarks marks;
  // Only four-item values get past StillSaved, so indexes 2 and 3 exist.
  marks.cutAt = value[2].toInt();
  marks.stopped = value[3] == QLatin1String("1");
  return marks;
}
