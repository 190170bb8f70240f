/*
 * Shows a unified diff in a read-only, non-wrapping, fixed-width text view, and colours its lines
 * with a syntax highlighter attached to the view's document. The highlighter runs once per text
 * block, so each diff line is styled on its own by its leading characters. Text returns what the
 * view shows.
 */
#include "replace/CDiffViewDlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

#include "framework/FixedFont.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {

// Colours a unified diff's lines by their first character.
class DiffColours : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  // The "+++" and "---" file headers must be tested before the single "+" and "-" cases, or they
  // would be coloured as added or removed lines. Context lines get no format at all.
  void highlightBlock(const QString& line) override {
    QTextCharFormat format;
    if (line.startsWith(QStringLiteral("+++")) || line.startsWith(QStringLiteral("---"))) {
      format.setFontWeight(QFont::Bold);
    } else if (line.startsWith('@')) {
      format.setForeground(QColor(0x00, 0x60, 0xA0));
    } else if (line.startsWith('+')) {
      format.setForeground(QColor(0x00, 0x80, 0x00));
      format.setBackground(QColor(0xE6, 0xFF, 0xEC));
    } else if (line.startsWith('-')) {
      format.setForeground(QColor(0xB0, 0x00, 0x00));
      format.setBackground(QColor(0xFF, 0xEB, 0xE9));
    } else {
      return;
    }
    setFormat(0, static_cast<int>(line.size()), format);
  }
};

}  // namespace

CDiffViewDlg::CDiffViewDlg(QWidget* parent, const std::string& diff) : QDialog(parent) {
  setObjectName(QString::number(IDD));
  setWindowTitle(ToQString(LoadString(ids::DiffTitle)));
  auto* layout = new QVBoxLayout(this);
  m_text = new QPlainTextEdit(this);
  m_text->setObjectName(QString::number(IDC_DIFF));
  m_text->setReadOnly(true);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_text->setFont(FixedTextFont());
  // The document is the highlighter's parent and deletes it, so no pointer to it is kept.
  new DiffColours(m_text->document());
  // The size is passed explicitly, so the whole byte range is converted and nothing depends on a
  // terminating NUL.
  m_text->setPlainText(QString::fromUtf8(diff.data(), static_cast<qsizetype>(diff.size())));
  layout->addWidget(m_text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close emits rejected, so the dialog always ends through reject; it has no accept path.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(760, 520);
}

QString CDiffViewDlg::Text() const { return m_text->toPlainText(); }
