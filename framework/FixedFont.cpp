/*
 * Builds the font of the text windows: the CJK family is listed first, and the system's fixed font
 * family follows as its fallback.
 */
#include "framework/FixedFont.h"

#include <QFontDatabase>

QFont FixedTextFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), font.family()});
  font.setStyleHint(QFont::TypeWriter);
  return font;
}
