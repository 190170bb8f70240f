#pragma once
// The program's pictures, drawn here: the program icon, the icons of the
// document kinds, the tool-bar buttons, and the two image strips (bitmap 134:
// five 16x16 item pictures; bitmap 135: three 32x32 kind pictures) whose
// background colour (red 0, green 128, blue 128) is the transparent mask.
#include <QIcon>
#include <QList>
#include <QPixmap>

QPixmap ItemImageStrip();  // 80x16
QPixmap KindImageStrip();  // 96x32
// Cuts a strip into pictures of size x size, masking the background colour.
QList<QPixmap> SplitImageStrip(const QPixmap& strip, int size);

QIcon ProgramIcon();
QIcon DocumentKindIcon(unsigned resourceId);
QIcon ToolBarIcon(unsigned command);
