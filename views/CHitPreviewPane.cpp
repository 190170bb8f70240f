/*
 * Shows a few lines of the file around the selected hit, read in the background. ShowResult stores
 * the path, the line number, the stored text and the match as shown character positions. It then
 * bumps a serial and restarts a short single-shot timer. On timeout, Load reads the context on the
 * thread pool and builds HTML with the hit line bold and its match highlighted. It posts the HTML
 * back, where it is shown only if the pane still exists and no newer ShowResult came. The context
 * line count and the on/off switch live in QSettings.
 */
#include "views/CHitPreviewPane.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QSettings>
#include <QThreadPool>

#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/SettingsKey.h"
#include "framework/StringTable.h"
#include "model/CSearchResult.h"
#include "platform/CodePage.h"
#include "views/HitContext.h"
#include "views/ListColumns.h"

namespace {

const QString kLinesSetting = QStringLiteral("Settings/Preview Lines");
const QString kShownSetting = QStringLiteral("Settings/Preview");
constexpr int kDefaultLines = 3;
constexpr int kDelayMs = 60;

// Any non-digit gives 0, so "42" is 42 but "4a" and "" are 0.
int ParseLine(const std::string& s) {
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The shown characters before the CP932 column of the stored line.
int ShownChars(const std::string& text, int column) {
  // With a tab before the column, the count covers the spaces PrepareLineText puts in its place
  // rather than one byte.
  return static_cast<int>(ToQString(PrepareLineText(text.substr(0, static_cast<std::size_t>(column)))).size());
}

QFont PreviewFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // A fixed-pitch family that holds the Japanese glyphs too comes first:
  // glyphs from a fallback font lay their lines out taller than ASCII lines.
  font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), font.family()});
  return font;
}

// The font's families as a style sheet names them.
QString CssFamilies(const QFont& font) {
  QStringList families;
  for (const QString& family : font.families()) families << QLatin1Char('\'') + family + QLatin1Char('\'');
  return families.join(QLatin1Char(','));
}

// families: the pane's font families (<pre> would take a fixed-pitch family of its own).
QString Html(const HitContext& context, int hitLine, int hitStart, int hitEnd, const QString& families) {
  // A missing file gets its own message; any other status that is not Shown gets the changed-file
  // message.
  if (context.status == HitContext::Missing) return ToQString(LoadString(IDS_PREVIEW_MISSING)).toHtmlEscaped();
  if (context.status != HitContext::Shown) return ToQString(LoadString(IDS_PREVIEW_CHANGED)).toHtmlEscaped();
  QString html = QStringLiteral("<pre style=\"margin:0; font-family:%1\">").arg(families);
  for (qsizetype i = 0; i < context.lines.size(); ++i) {
    const int number = context.firstLine + static_cast<int>(i);
    const QString& line = context.lines[i];
    QString shown;
    // The hit is highlighted only when its range fits this line as read, since it was measured on
    // the stored text.
    if (number == hitLine && hitStart >= 0 && hitEnd > hitStart && hitEnd <= line.size()) {
      shown = line.left(hitStart).toHtmlEscaped() +
              QStringLiteral("<span style=\"background-color:#ffd700;color:#000000\">") +
              line.mid(hitStart, hitEnd - hitStart).toHtmlEscaped() + QStringLiteral("</span>") +
              line.mid(hitEnd).toHtmlEscaped();
    } else {
      shown = line.toHtmlEscaped();
    }
    const QString numberText = QStringLiteral("%1").arg(number, 6);
    html += number == hitLine ? QStringLiteral("<b>%1: %2</b>").arg(numberText, shown)
                              : QStringLiteral("<span style=\"color:#808080\">%1:</span> %2").arg(numberText, shown);
    // A newline goes only between lines, so the <pre> ends without an empty last line.
    if (i + 1 < context.lines.size()) html += QLatin1Char('\n');
  }
  return html + QStringLiteral("</pre>");
}

}  // namespace

CHitPreviewPane::CHitPreviewPane(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("preview"));
  setLineWrapMode(QTextEdit::NoWrap);
  setFont(PreviewFont());
  m_families = CssFamilies(font());
  setFocusPolicy(Qt::NoFocus);
  m_delay.setSingleShot(true);
  m_delay.setInterval(kDelayMs);
  // Each ShowResult restarts the timer, so quick selection changes within the delay load only the
  // last one.
  connect(&m_delay, &QTimer::timeout, this, [this] { Load(); });
}

int CHitPreviewPane::ContextLines() {
  const int n = QSettings(kSettingsOrganization, kSettingsApplication).value(kLinesSetting, kDefaultLines).toInt();
  // A negative stored count falls back to the default; 0 is kept.
  return n < 0 ? kDefaultLines : n;
}

void CHitPreviewPane::SetContextLines(int lines) {
  QSettings(kSettingsOrganization, kSettingsApplication).setValue(kLinesSetting, lines);
}

bool CHitPreviewPane::Enabled() {
  return QSettings(kSettingsOrganization, kSettingsApplication).value(kShownSetting, true).toBool();
}

void CHitPreviewPane::SetEnabled(bool on) {
  QSettings(kSettingsOrganization, kSettingsApplication).setValue(kShownSetting, on);
}

void CHitPreviewPane::ShowResult(const CSearchResult* result) {
  // The serial is bumped even for a null result, so a load still in flight for the previous row is
  // discarded.
  ++m_serial;
  m_delay.stop();
  if (!result) {
    clear();
    return;
  }
  m_path = platform::CodePage::ToUtf8(result->m_strFile);
  m_text = result->m_strText;
  m_line = ParseLine(result->m_strLine);
  // m_nMatchEnd is the inclusive last byte, so it must lie inside the text, and the shown end is
  // measured one byte past it.
  const bool columns = result->m_nMatchStart >= 0 && result->m_nMatchEnd >= result->m_nMatchStart &&
                       static_cast<std::size_t>(result->m_nMatchEnd) < m_text.size();
  m_matchStart = columns ? ShownChars(m_text, result->m_nMatchStart) : -1;
  m_matchEnd = columns ? ShownChars(m_text, result->m_nMatchEnd + 1) : -1;
  m_delay.start();
}

void CHitPreviewPane::Load() {
  const unsigned serial = m_serial;
  QPointer<CHitPreviewPane> self(this);
  const int lines = ContextLines();
  QThreadPool::globalInstance()->start(
      [self, serial, path = m_path, line = m_line, text = m_text, start = m_matchStart, end = m_matchEnd, lines,
       families = m_families] {
        HitContext context = ReadHitContext(path, line, text, lines);
        const QString html = Html(context, line, start, end, families);
        // Queued on the application object, the result lambda runs on the GUI thread even when the
        // pane is gone; self is then null and nothing is set.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, serial, html] {
              if (self && self->m_serial == serial) self->setHtml(html);
            },
            Qt::QueuedConnection);
      });
}
