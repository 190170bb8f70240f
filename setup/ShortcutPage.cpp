/*
 * Page 108 shows two boxes for the start-menu and desktop shortcuts and writes each toggle
 * straight into the session flags that the progress page reads.
 */
#include "setup/ShortcutPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "setup/SetupSession.h"
#include "setup/SetupStrings.h"

ShortcutPage::ShortcutPage(SetupSession& session) : m_session(session) {
  setObjectName(QStringLiteral("108"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QString::fromStdString(SetupText(setupids::ShortcutText)), this);
  text->setWordWrap(true);
  layout->addWidget(text);
  layout->addSpacing(12);
  m_pStartMenu = new QCheckBox(QString::fromStdString(SetupText(setupids::ShortcutStartMenu)), this);
  m_pStartMenu->setObjectName(QStringLiteral("1003"));
  m_pDesktop = new QCheckBox(QString::fromStdString(SetupText(setupids::ShortcutDesktop)), this);
  m_pDesktop->setObjectName(QStringLiteral("1004"));
  layout->addWidget(m_pStartMenu);
  layout->addWidget(m_pDesktop);
  layout->addStretch(1);
  // Each toggle updates the session at once, so nothing has to be collected when the page is left.
  connect(m_pStartMenu, &QCheckBox::toggled, this, [this](bool on) { m_session.m_bStartMenu = on; });
  connect(m_pDesktop, &QCheckBox::toggled, this, [this](bool on) { m_session.m_bDesktop = on; });
}

void ShortcutPage::initializePage() {
  // setChecked emits toggled only when the state changes, and then writes back the same value; a
  // new box starts unchecked, so session flags of true show as checked.
  m_pStartMenu->setChecked(m_session.m_bStartMenu);
  m_pDesktop->setChecked(m_session.m_bDesktop);
}
