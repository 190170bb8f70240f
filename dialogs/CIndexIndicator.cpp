/*
 * Shows in a label whether the folder typed in a line edit has a search index and how old the
 * index is. The label is refreshed on every change of the edit's text.
 */
#include "dialogs/CIndexIndicator.h"

#include <QLineEdit>

#include <algorithm>
#include <ctime>

#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "index/IndexStore.h"
#include "platform/CodePage.h"

namespace {

// How long ago, in the largest whole unit.
std::string Age(std::int64_t seconds) {
  // Below an hour it counts minutes, clamped at zero, so a time later than now shows 0. For
  // example, 7300 seconds gives 2 hours and 90000 gives 1 day.
  if (seconds < 3600) return FormatString(ids::IndexAgeMinutes, {std::to_string(std::max<std::int64_t>(seconds / 60, 0))});
  if (seconds < 86400) return FormatString(ids::IndexAgeHours, {std::to_string(seconds / 3600)});
  return FormatString(ids::IndexAgeDays, {std::to_string(seconds / 86400)});
}

}  // namespace

CIndexIndicator::CIndexIndicator(QWidget* parent, QLineEdit* folder) : QLabel(parent), m_folder(folder) {
  setTextFormat(Qt::PlainText);
  connect(folder, &QLineEdit::textChanged, this, [this] { Update(); });
  // Fills the label at once for the folder already in the edit.
  Update();
}

void CIndexIndicator::Update() {
  std::int64_t updated = 0, files = 0;
  const std::string folder = platform::CodePage::ToUtf8(FromQString(m_folder->text()));
  // An empty folder, or one for which Describe reports nothing, shows the no-index text with no
  // tip.
  if (folder.empty() || !IndexStore::Describe(folder, &updated, &files)) {
    setText(ToQString(LoadString(ids::IndexNone)));
    setToolTip(QString());
    return;
  }
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  setText(ToQString(FormatString(ids::IndexState, {Age(now - updated)})));
  setToolTip(ToQString(FormatString(ids::IndexTip, {std::to_string(files)})));
}
