/*
 * Builds a wizard page that only shows text: each string id becomes one word-wrapped label,
 * stacked top to bottom. The page and each label take their number as object name.
 */
#include "setup/TextPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "setup/SetupStrings.h"

TextPage::TextPage(int pageId, std::initializer_list<unsigned> texts) {
  setObjectName(QString::number(pageId));
  auto* layout = new QVBoxLayout(this);
  for (unsigned id : texts) {
    auto* label = new QLabel(QString::fromStdString(SetupText(id)), this);
    label->setWordWrap(true);
    label->setObjectName(QString::number(id));
    layout->addWidget(label);
  }
  // The stretch takes the spare height, so the labels stay together at the top.
  layout->addStretch(1);
}
