#pragma once
// Keeping a dialog (find, replace confirmation) off the line of text it
// points at, without pulling it away from under the user's pointer: the text
// moves first, the dialog only when the text cannot. All rectangles are in
// screen coordinates.
#include <QPoint>
#include <QRect>

// The vertical distance (pixels, positive: down) to scroll the text so that
// line lies inside viewport and clear of window; 0 when line is clear
// already or no part of the viewport beside the window can hold it.
int TextShiftToUncover(const QRect& window, const QRect& line, const QRect& viewport);

// Where window's top-left corner goes so that it leaves line clear: where it
// is when it does not cover it; else just below or just above the line,
// whichever is nearer, on the screen and not under the pointer (a second
// click must not land on another button); failing that, past the pointer.
QPoint PlaceWindowOffLine(const QRect& window, const QRect& line, const QPoint& pointer, const QRect& screen);
