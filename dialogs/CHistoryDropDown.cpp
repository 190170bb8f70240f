/*
 * Attaches an arrow action and a popup menu of earlier entries to a line edit. The arrow, F4 or
 * Alt+Down rebuild the menu from the entries at each opening. Choosing an entry sets the edit's
 * text and emits textEdited, as typing would. The object and the menu are both children of the
 * edit.
 */
#include "dialogs/CHistoryDropDown.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {

// The style's own drop-down arrow, as a combo box draws it.
QIcon ArrowIcon(QWidget* widget) {
  // Draws the arrow in the middle half of a square the size of a small icon, e.g. a 16-pixel side
  // gives an 8-pixel arrow offset by 4.
  const int side = widget->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, widget);
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QStyleOption option;
  option.initFrom(widget);
  option.rect = QRect(side / 4, side / 4, side / 2, side / 2);
  widget->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, widget);
  return QIcon(pixmap);
}

}  // namespace

CHistoryDropDown::CHistoryDropDown(QLineEdit* edit) : QObject(edit), m_edit(edit), m_menu(new QMenu(edit)) {
  m_arrow = edit->addAction(ArrowIcon(edit), QLineEdit::TrailingPosition);
  m_arrow->setToolTip(ToQString(LoadString(ids::HistoryDropDownTip)));
  // Stays hidden until SetEntries gives it something to open.
  m_arrow->setVisible(false);
  connect(m_arrow, &QAction::triggered, this, [this] { Open(); });
  edit->installEventFilter(this);
}

void CHistoryDropDown::SetEntries(const std::vector<std::string>& entries) {
  m_entries = entries;
  m_arrow->setVisible(!m_entries.empty());
}

bool CHistoryDropDown::Open() {
  // With no history or a disabled edit nothing opens, and the key that asked goes on to the edit.
  if (m_entries.empty() || !m_edit->isEnabled()) return false;
  // The old actions are removed, so each opening shows the current entries.
  m_menu->clear();
  for (int i = 0; i < Count(); ++i) {
    // A menu would take '&' for an access key.
    QString text = ToQString(m_entries[static_cast<std::size_t>(i)]);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = m_menu->addAction(text);
    // Each action keeps its index; Choose checks it against the count at the time of the click.
    connect(action, &QAction::triggered, this, [this, i] { Choose(i); });
  }
  m_menu->setMinimumWidth(m_edit->width());
  const QString current = m_edit->text();
  // The entry equal to the edit's text is highlighted; with duplicates the last such entry wins.
  for (int i = 0; i < Count(); ++i)
    if (ToQString(m_entries[static_cast<std::size_t>(i)]) == current) m_menu->setActiveAction(m_menu->actions()[i]);
  // Opens below the edit's left edge without blocking; the choice arrives later through the
  // action.
  m_menu->popup(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
  return true;
}

void CHistoryDropDown::Choose(int index) {
  if (index < 0 || index >= Count()) return;
  const QString text = ToQString(m_entries[static_cast<std::size_t>(index)]);
  m_edit->setText(text);
  m_edit->setFocus();
  // Whoever follows the user's typing follows a chosen entry too.
  emit m_edit->textEdited(text);
}

bool CHistoryDropDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool opens = key->key() == Qt::Key_F4 ||
                       (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
    // Opening consumes the key; otherwise it reaches the edit as usual.
    if (opens && Open()) return true;
  }
  return QObject::eventFilter(watched, event);
}
