/*
 * Draws every picture the program uses in code with QPainter rather than loading image files. Pen
 * wraps a QPainter scaled so all shapes are given in a 16-unit space whatever the pixel size, and
 * supplies shared shapes: a page with a folded corner, text lines, a magnifier, a small tree, bold
 * text and a rounded box. Strip paints a row of pictures on the mask colour for the two image
 * strips, and SplitImageStrip cuts them back into masked pixmaps. Icon renders one drawing at 16,
 * 32 and 48 px on a transparent background. The document-kind and tool-bar icons reuse
 * DrawKindPicture, so a change there alters the kind list as well as those icons.
 */
#include "app/AppImages.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "framework/AfxIds.h"
#include "framework/Resource.h"

namespace {

// Only pixels of exactly this colour become transparent in SplitImageStrip; antialiased edge
// pixels blended with it stay opaque.
const QColor kMask(0, 128, 128);
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(30, 90, 200);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);
const QColor kYellow(240, 200, 60);
const QColor kGrey(120, 120, 120);

// Everything is drawn on a 16-unit grid and scaled to the picture's size.
class Pen {
 public:
  // Painting on the device starts here and ends when the Pen is destroyed, so callers scope the
  // Pen to finish painting before using the pixmap. With size 32 the scale is 2, so the 16-unit
  // point (8,8) lands on pixel (16,16).
  Pen(QPaintDevice* device, double size) : m_p(device) {
    m_p.setRenderHint(QPainter::Antialiasing);
    m_p.scale(size / 16.0, size / 16.0);
  }
  QPainter& P() { return m_p; }
  // Outlines a w-by-h page whose top-right corner is cut off 3 units along each edge, with ink on
  // a white fill.
  void Page(double x, double y, double w, double h) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 3, y);
    path.lineTo(x + w, y + 3);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    m_p.setPen(QPen(kInk, 0.8));
    m_p.setBrush(kPaper);
    m_p.drawPath(path);
  }
  void Lines(double x, double y, double w, int n, const QColor& c = kGrey) {
    m_p.setPen(QPen(c, 0.9));
    for (int i = 0; i < n; ++i) m_p.drawLine(QPointF(x, y + i * 2.2), QPointF(x + w - (i % 2) * 2, y + i * 2.2));
  }
  // The handle runs diagonally from 0.7r to 1.9r below and right of the centre and is drawn first,
  // so the translucent disc covers its inner end.
  void Lens(double x, double y, double r, const QColor& handle = kInk) {
    m_p.setPen(QPen(handle, 2.0, Qt::SolidLine, Qt::RoundCap));
    m_p.drawLine(QPointF(x + r * 0.7, y + r * 0.7), QPointF(x + r * 1.9, y + r * 1.9));
    m_p.setPen(QPen(kInk, 1.1));
    m_p.setBrush(QColor(200, 230, 255, 220));
    m_p.drawEllipse(QPointF(x, y), r, r);
  }
  // Draws three 3x3 boxes: a root at (x, y) and two children fed by a vertical stem at x+1.5, with
  // horizontal branches at y+5 and y+9.
  void Tree(double x, double y, const QColor& c) {
    m_p.setPen(QPen(kInk, 0.8));
    m_p.drawLine(QPointF(x + 1.5, y + 2), QPointF(x + 1.5, y + 9));
    m_p.drawLine(QPointF(x + 1.5, y + 5), QPointF(x + 4, y + 5));
    m_p.drawLine(QPointF(x + 1.5, y + 9), QPointF(x + 4, y + 9));
    m_p.setBrush(c);
    m_p.drawRect(QRectF(x, y, 3, 3));
    m_p.drawRect(QRectF(x + 4, y + 3.5, 3, 3));
    m_p.drawRect(QRectF(x + 4, y + 7.5, 3, 3));
  }
  // px is a size in the 16-unit space, truncated to whole units, so px 10 renders 20 pixels high
  // in a 32-px picture. The bold font stays set on the painter after the call.
  void Text(double x, double y, double w, double h, const QString& s, const QColor& c, double px) {
    QFont f = m_p.font();
    f.setPixelSize(static_cast<int>(px));
    f.setBold(true);
    m_p.setFont(f);
    m_p.setPen(c);
    m_p.drawText(QRectF(x, y, w, h), Qt::AlignCenter, s);
  }
  // The fill brush stays set on the painter, so later shapes drawn without setting a brush inherit
  // it.
  void Box(double x, double y, double w, double h, const QColor& fill, double radius = 1) {
    m_p.setPen(QPen(kInk, 0.8));
    m_p.setBrush(fill);
    m_p.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
  }

 private:
  QPainter m_p;
};

// Picture i of the item strip: class, global scope, function, keyword hit,
// function that belongs elsewhere.
void DrawItemPicture(Pen& pen, int i) {
  QPainter& p = pen.P();
  // Any index above 3 falls to the default case and draws the crossed-out function picture.
  switch (i) {
    case 0:
      pen.Box(2, 3, 12, 10, QColor(250, 210, 120));
      pen.Text(2, 3, 12, 10, QStringLiteral("C"), kInk, 9);
      break;
    case 1:
      p.setPen(QPen(kInk, 0.8));
      p.setBrush(QColor(140, 200, 250));
      p.drawEllipse(QPointF(8, 8), 6, 6);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 8), 2.5, 6);
      p.drawLine(QPointF(2, 8), QPointF(14, 8));
      break;
    case 2:
      pen.Box(2, 4, 12, 8, QColor(170, 120, 230), 3);
      pen.Text(2, 4, 12, 8, QStringLiteral("f"), kPaper, 8);
      break;
    case 3:
      pen.Page(3, 1, 10, 14);
      p.setPen(Qt::NoPen);
      p.setBrush(kYellow);
      p.drawRect(QRectF(4.5, 6.5, 7, 2.5));
      pen.Lines(5, 4, 6, 1);
      pen.Lines(5, 11, 6, 2);
      break;
    default:
      pen.Box(2, 4, 12, 8, QColor(190, 190, 190), 3);
      pen.Text(2, 4, 12, 8, QStringLiteral("f"), kInk, 8);
      p.setPen(QPen(kRed, 1.2));
      p.drawLine(QPointF(10, 10), QPointF(15, 15));
      p.drawLine(QPointF(15, 10), QPointF(10, 15));
      break;
  }
}

// Picture i of the kind strip: keyword search, function search, function structure.
void DrawKindPicture(Pen& pen, int i) {
  // All three kind pictures share the page on the left and the lens at (10, 9.5); only the page
  // contents differ.
  pen.Page(1.5, 1, 10, 13);
  if (i == 0) {
    pen.Lines(3, 4, 6, 4);
    pen.Lens(10, 9.5, 3.2);
  } else if (i == 1) {
    pen.Text(1.5, 2, 10, 7, QStringLiteral("f()"), QColor(120, 60, 200), 5);
    pen.Lines(3, 9, 6, 2);
    pen.Lens(10, 9.5, 3.2);
  } else {
    pen.Tree(3, 2.5, QColor(170, 120, 230));
    pen.Lens(10, 9.5, 3.2);
  }
}

// Each picture is drawn into its own square pixmap and then copied to x = i*size. The inner scope
// ends the Pen's painter before drawPixmap reads that pixmap. For example, count 3 and size 32
// give a 96x32 strip.
QPixmap Strip(int count, int size, void (*draw)(Pen&, int)) {
  QPixmap strip(count * size, size);
  // The strip is filled too, so any area no picture covers also counts as background.
  strip.fill(kMask);
  QPainter outer(&strip);
  for (int i = 0; i < count; ++i) {
    QPixmap one(size, size);
    one.fill(kMask);
    {
      Pen pen(&one, size);
      draw(pen, i);
    }
    outer.drawPixmap(i * size, 0, one);
  }
  return strip;
}

// Unlike the strips, this uses a transparent background, so the result needs no mask.
QPixmap Picture(int size, const std::function<void(Pen&)>& draw) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  {
    Pen pen(&pm, size);
    draw(pen);
  }
  return pm;
}

// The draw function runs three times, each time with a fresh Pen, and QIcon chooses among the
// three sizes when it renders.
QIcon Icon(const std::function<void(Pen&)>& draw) {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addPixmap(Picture(size, draw));
  return icon;
}

// Draws the back of the folder with its tab first, then a lighter front flap over its lower part.
void DrawFolder(Pen& pen) {
  QPainter& p = pen.P();
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(kYellow);
  QPainterPath path;
  path.moveTo(1, 4);
  path.lineTo(6, 4);
  path.lineTo(7, 5.5);
  path.lineTo(14, 5.5);
  path.lineTo(14, 13);
  path.lineTo(1, 13);
  path.closeSubpath();
  p.drawPath(path);
  p.setBrush(QColor(250, 225, 120));
  QPainterPath front;
  front.moveTo(2.5, 7.5);
  front.lineTo(15.5, 7.5);
  front.lineTo(14, 13);
  front.lineTo(1, 13);
  front.closeSubpath();
  p.drawPath(front);
}

void DrawDisk(Pen& pen) {
  pen.Box(2, 2, 12, 12, kBlue, 0.5);
  QPainter& p = pen.P();
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 2.5, 7, 5));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(5, 10, 6, 4));
}

// A green grid of three horizontal and two vertical lines sits on a page. Writing adds a red arrow
// pointing right, and reading adds a blue arrow pointing left.
void DrawCsv(Pen& pen, bool write) {
  pen.Page(1, 1, 11, 14);
  QPainter& p = pen.P();
  p.setPen(QPen(kGreen, 0.8));
  for (double y : {4.0, 7.0, 10.0}) p.drawLine(QPointF(2.5, y), QPointF(10.5, y));
  for (double x : {5.0, 8.0}) p.drawLine(QPointF(x, 2.5), QPointF(x, 12.5));
  p.setPen(QPen(write ? kRed : kBlue, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (write) {
    p.drawLine(QPointF(10, 12), QPointF(15, 12));
    p.drawPolyline(QPolygonF({QPointF(13, 10), QPointF(15, 12), QPointF(13, 14)}));
  } else {
    p.drawLine(QPointF(15, 12), QPointF(10, 12));
    p.drawPolyline(QPolygonF({QPointF(12, 10), QPointF(10, 12), QPointF(12, 14)}));
  }
}

}  // namespace

// The counts match the draw functions: five item pictures (cases 0–3 plus the default) and three
// kind pictures.
QPixmap ItemImageStrip() { return Strip(5, 16, DrawItemPicture); }
QPixmap KindImageStrip() { return Strip(3, 32, DrawKindPicture); }

// Only whole squares are cut, left to right: a narrower remainder at the end is dropped, and a
// strip narrower than size yields an empty list. For example, width 96 with size 32 cuts at x = 0,
// 32 and 64.
QList<QPixmap> SplitImageStrip(const QPixmap& strip, int size) {
  QList<QPixmap> pictures;
  for (int x = 0; x + size <= strip.width(); x += size) {
    QPixmap one = strip.copy(x, 0, size, size);
    one.setMask(one.createMaskFromColor(kMask, Qt::MaskInColor));
    pictures.append(one);
  }
  return pictures;
}

// Two overlapping pages with text lines and a red-handled lens.
QIcon ProgramIcon() {
  return Icon([](Pen& pen) {
    pen.Page(1, 0.5, 10, 13);
    pen.Page(3.5, 2, 10, 13);
    pen.Lines(5, 5, 6, 4);
    pen.Lens(9.5, 9, 3.5, kRed);
  });
}

// The three result-list kinds reuse the kind pictures; any other id, including the text document,
// gets a plain page with five ink lines.
QIcon DocumentKindIcon(unsigned resourceId) {
  switch (resourceId) {
    case IDR_KEYLIST:
      return Icon([](Pen& pen) { DrawKindPicture(pen, 0); });
    case IDR_FUNCLIST:
      return Icon([](Pen& pen) { DrawKindPicture(pen, 1); });
    case IDR_FUNCTREE:
      return Icon([](Pen& pen) { DrawKindPicture(pen, 2); });
    default:
      return Icon([](Pen& pen) {
        pen.Page(2.5, 1, 11, 14);
        pen.Lines(4, 4, 7, 5, kInk);
      });
  }
}

// Commands without a picture get a null QIcon.
QIcon ToolBarIcon(unsigned command) {
  switch (command) {
    case ID_FILE_NEW:
      return Icon([](Pen& pen) {
        pen.Page(2.5, 1, 10, 14);
        QPainter& p = pen.P();
        p.setPen(QPen(kYellow.darker(130), 1.4));
        p.drawLine(QPointF(12, 1), QPointF(12, 6));
        p.drawLine(QPointF(9.5, 3.5), QPointF(14.5, 3.5));
      });
    case ID_FILE_OPEN:
      return Icon(DrawFolder);
    case ID_FILE_SAVE:
      return Icon(DrawDisk);
    case ID_READ_CSV:
      return Icon([](Pen& pen) { DrawCsv(pen, false); });
    case ID_WRITE_CSV:
      return Icon([](Pen& pen) { DrawCsv(pen, true); });
    case ID_FILE_PRINT:
      return Icon([](Pen& pen) {
        pen.Page(4, 1, 8, 7);
        pen.Box(1, 7, 14, 6, QColor(200, 200, 200));
        pen.Box(4, 11, 8, 4, kPaper, 0);
        pen.P().setPen(Qt::NoPen);
        pen.P().setBrush(kGreen);
        pen.P().drawEllipse(QPointF(12.5, 9), 0.9, 0.9);
      });
    case ID_EDIT_UNDO:
      return Icon([](Pen& pen) {
        QPainter& p = pen.P();
        p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at 90 degrees and sweeps 200
        // degrees clockwise, because the sweep is negative.
        p.drawArc(QRectF(3, 4, 10, 9), 90 * 16, -200 * 16);
        p.drawPolyline(QPolygonF({QPointF(3, 2), QPointF(7, 4.5), QPointF(3.5, 8)}));
      });
    case ID_EDIT_CUT:
      return Icon([](Pen& pen) {
        QPainter& p = pen.P();
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(4, 1), QPointF(10, 10));
        p.drawLine(QPointF(12, 1), QPointF(6, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRed, 1.4));
        p.drawEllipse(QPointF(5, 12.5), 2.3, 2.3);
        p.drawEllipse(QPointF(11, 12.5), 2.3, 2.3);
      });
    case ID_EDIT_COPY:
      return Icon([](Pen& pen) {
        pen.Page(1, 1, 9, 11);
        pen.Lines(2.5, 4, 5, 3);
        pen.Page(6, 4, 9, 11);
        pen.Lines(7.5, 7, 5, 3);
      });
    case ID_EDIT_PASTE:
      return Icon([](Pen& pen) {
        pen.Box(1.5, 2, 10, 13, QColor(190, 140, 80));
        pen.Box(4, 1, 5, 3, QColor(200, 200, 200), 0.5);
        pen.Page(7, 6, 8, 9.5);
        pen.Lines(8.5, 9, 4.5, 3);
      });
    case ID_EDIT_CLEAR:
      return Icon([](Pen& pen) {
        QPainter& p = pen.P();
        p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
      });
    case ID_EDIT_FIND:
      return Icon([](Pen& pen) { pen.Lens(6.5, 6.5, 4.5); });
    case ID_SORT:
      return Icon([](Pen& pen) {
        pen.Text(0, 0, 8, 8, QStringLiteral("A"), kBlue, 7);
        pen.Text(0, 8, 8, 8, QStringLiteral("Z"), kRed, 7);
        QPainter& p = pen.P();
        p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(11.5, 2), QPointF(11.5, 14));
        p.drawPolyline(QPolygonF({QPointF(9, 11.5), QPointF(11.5, 14), QPointF(14, 11.5)}));
      });
    case ID_MULTI_REPLACE:
      return Icon([](Pen& pen) {
        pen.Box(1, 1.5, 7, 5.5, QColor(255, 230, 150), 0.5);
        pen.Text(1, 1.5, 7, 5.5, QStringLiteral("a"), kInk, 5);
        pen.Box(8, 9, 7, 5.5, QColor(180, 230, 180), 0.5);
        pen.Text(8, 9, 7, 5.5, QStringLiteral("b"), kInk, 5);
        QPainter& p = pen.P();
        p.setPen(QPen(kBlue, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(5, 8.5), QPointF(5, 12));
        p.drawLine(QPointF(5, 12), QPointF(7, 12));
        p.drawPolyline(QPolygonF({QPointF(5.5, 10.5), QPointF(7, 12), QPointF(5.5, 13.5)}));
      });
    case ID_SEARCH_AGAIN:
      return Icon([](Pen& pen) {
        QPainter& p = pen.P();
        p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 30 degrees and sweeps 300 degrees counter-clockwise, leaving a
        // 60-degree gap on the right; the arrowhead sits at the arc's starting end.
        p.drawArc(QRectF(1.5, 1.5, 9, 9), 30 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(10.5, 1.5), QPointF(10.5, 4.5), QPointF(7.5, 4.5)}));
        pen.Lens(10.5, 10.5, 2.8);
      });
    case ID_KEYWORD_SEARCH:
      return Icon([](Pen& pen) { DrawKindPicture(pen, 0); });
    case ID_SEARCH_SELECTED_WORDS:
      return Icon([](Pen& pen) {
        pen.Page(1.5, 1, 10, 13);
        pen.P().setPen(Qt::NoPen);
        pen.P().setBrush(QColor(60, 110, 220));
        pen.P().drawRect(QRectF(3, 5.2, 7, 2.2));
        pen.Lines(3, 3, 6, 1);
        pen.Lines(3, 9.5, 5, 1);
        pen.Lens(10, 9.5, 3.2);
      });
    case ID_FUNC_SEARCH:
      return Icon([](Pen& pen) { DrawKindPicture(pen, 1); });
    case ID_FUNC_STRUCTURE_SEARCH:
      return Icon([](Pen& pen) { DrawKindPicture(pen, 2); });
    case ID_APP_ABOUT:
      return Icon([](Pen& pen) {
        QPainter& p = pen.P();
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        pen.Text(1.5, 1.5, 13, 13, QStringLiteral("?"), kPaper, 10);
      });
    default:
      return QIcon();
  }
}
