/*
 * A dialog with one line edit holding the editor command. OK stores the text in m_command with
 * surrounding whitespace trimmed; cancelling leaves the command that was passed in.
 */
#include "app/CEditorSettingDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/QtText.h"
#include "framework/StringTable.h"

CEditorSettingDlg::CEditorSettingDlg(const QString& command, QWidget* parent) : QDialog(parent), m_command(command) {
  setObjectName(QString::number(IDD));
  setWindowTitle(ToQString(LoadString(ids::EditorSettingTitle)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(ToQString(LoadString(ids::EditorSettingLabel)), this));
  m_edit = new QLineEdit(command, this);
  m_edit->setObjectName(QString::number(IDC_COMMAND));
  m_edit->setMinimumWidth(360);
  layout->addWidget(m_edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CEditorSettingDlg::accept() {
  // Trimming turns an entry of only blanks into an empty command.
  m_command = m_edit->text().trimmed();
  QDialog::accept();
}
