#include "framework/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kGap = 8;  // between the line and the window

bool Covers(const QRect& window, const QRect& line) { return window.intersects(line); }

}  // namespace

int TextShiftToUncover(const QRect& window, const QRect& line, const QRect& viewport) {
  if (!Covers(window, line)) return 0;
  // The free bands of the viewport above and below the window; the line
  // goes to the middle of the taller one that can hold it.
  const int aboveTop = viewport.top(), aboveBottom = std::min(viewport.bottom(), window.top() - 1);
  const int belowTop = std::max(viewport.top(), window.bottom() + 1), belowBottom = viewport.bottom();
  const int above = aboveBottom - aboveTop + 1, below = belowBottom - belowTop + 1;
  const int need = line.height();
  int target;
  if (above >= need && above >= below) {
    target = (aboveTop + aboveBottom) / 2;
  } else if (below >= need) {
    target = (belowTop + belowBottom) / 2;
  } else {
    return 0;
  }
  return target - line.center().y();
}

QPoint PlaceWindowOffLine(const QRect& window, const QRect& line, const QPoint& pointer, const QRect& screen) {
  if (!Covers(window, line)) return window.topLeft();
  const int h = window.height();
  auto fits = [&](int y) {
    const QRect moved(QPoint(window.left(), y), window.size());
    return (!screen.isValid() || (moved.top() >= screen.top() && moved.bottom() <= screen.bottom()));
  };
  auto clearOfPointer = [&](int y) { return !QRect(QPoint(window.left(), y), window.size()).contains(pointer); };
  const int below = line.bottom() + 1 + kGap, above = line.top() - kGap - h;
  // Nearest first.
  std::vector<int> near = {below, above};
  if (std::abs(above - window.top()) < std::abs(below - window.top())) std::swap(near[0], near[1]);
  for (int y : near)
    if (fits(y) && clearOfPointer(y)) return {window.left(), y};
  // Past the pointer as well, on the line's side of it.
  for (int y : {std::max(below, pointer.y() + 1 + kGap), std::min(above, pointer.y() - kGap - h)})
    if (fits(y) && clearOfPointer(y)) return {window.left(), y};
  // No place on the screen avoids both: the line is what the user must see.
  return {window.left(), fits(below) ? below : above};
}
