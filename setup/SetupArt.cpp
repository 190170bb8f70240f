/*
 * Draws setup's pictures with QPainter instead of loading them. A shared mark, a text sheet under
 * a magnifier, appears in a gradient banner with a shadowed title and in a 32-pixel icon whose
 * arrow tells the installer from the uninstaller.
 */
#include "setup/SetupArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A page of text lines under a magnifying glass: the program's mark.
void DrawMark(QPainter& p, const QRectF& box) {
  // Every measure is a fraction of the box height, so the box is taken as square; for the banner's
  // 92-pixel box the lens radius is 18.4.
  const qreal s = box.height();
  QRectF sheet(box.left() + s * 0.08, box.top() + s * 0.05, s * 0.62, s * 0.8);
  p.setPen(QPen(QColor(0, 64, 64), s * 0.03));
  p.setBrush(QColor(250, 250, 240));
  p.drawRect(sheet);
  p.setPen(QPen(QColor(0, 96, 96), s * 0.035));
  for (int i = 0; i < 5; ++i) {
    // Lines sit at 20%, 35%, 50%, 65% and 80% of the sheet height; odd-numbered ones stop further
    // from the right edge.
    qreal y = sheet.top() + sheet.height() * (0.2 + 0.15 * i);
    p.drawLine(QPointF(sheet.left() + sheet.width() * 0.15, y),
               QPointF(sheet.right() - sheet.width() * (i % 2 ? 0.35 : 0.15), y));
  }
  QPointF centre(box.left() + s * 0.6, box.top() + s * 0.55);
  qreal r = s * 0.2;
  p.setPen(QPen(QColor(40, 40, 40), s * 0.09, Qt::SolidLine, Qt::RoundCap));
  // The handle is drawn before the lens, so the lens covers its inner end.
  p.drawLine(centre + QPointF(r * 0.7, r * 0.7), centre + QPointF(r * 1.9, r * 1.9));
  p.setPen(QPen(QColor(40, 40, 40), s * 0.05));
  p.setBrush(QColor(180, 230, 230, 170));
  p.drawEllipse(centre, r, r);
}

}  // namespace

QPixmap SetupArt::Banner() {
  QPixmap pixmap(kBannerWidth, kBannerHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, kBannerWidth, kBannerHeight);
  sky.setColorAt(0, QColor(0, 40, 80));
  sky.setColorAt(1, QColor(0, 128, 128));
  p.fillRect(pixmap.rect(), sky);
  DrawMark(p, QRectF(18, 14, 92, 92));

  // The point size given here is replaced by the pixel size below.
  QFont title(QStringLiteral("Noto Sans"), 1, QFont::Bold);
  title.setPixelSize(54);
  title.setItalic(true);
  QPainterPath word;
  // The text becomes a path so the same outline can be filled twice: a translucent copy three
  // pixels down and right as a shadow, then white on top.
  word.addText(132, 72, title, QStringLiteral("Korvane"));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 110));
  p.drawPath(word.translated(3, 3));
  p.setBrush(Qt::white);
  p.drawPath(word);

  QFont sub(QStringLiteral("Noto Sans CJK JP"));
  sub.setPixelSize(18);
  p.setFont(sub);
  p.setPen(QColor(210, 240, 240));
  p.drawText(QPointF(136, 102), QStringLiteral("Ver2.00  ファイル内容の一括検索"));
  return pixmap;
}

QIcon SetupArt::Icon(bool uninstall) {
  QPixmap pixmap(32, 32);
  // The pixmap is cleared first, as a new pixmap's contents are undefined.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  DrawMark(p, QRectF(0, 0, 32, 32));
  // An arrow into the page installs, one out of it uninstalls.
  p.setPen(QPen(uninstall ? QColor(190, 30, 30) : QColor(20, 140, 40), 3, Qt::SolidLine, Qt::RoundCap));
  QPointF from(26, uninstall ? 14 : 2), to(26, uninstall ? 2 : 14);
  p.drawLine(from, to);
  // The barbs point against the shaft's direction. The install arrow runs down to y=14 with barbs
  // rising to 10; the uninstall arrow runs up to y=2 with barbs falling to 6.
  qreal head = uninstall ? 4 : -4;
  p.drawLine(to, to + QPointF(-4, head));
  p.drawLine(to, to + QPointF(4, head));
  return QIcon(pixmap);
}
