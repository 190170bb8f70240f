#include <gtest/gtest.h>

#include "framework/WindowPlacement.h"

namespace {

// A 1000 x 800 screen, a 300 x 150 dialog, a line of text 16 pixels high.
const QRect kScreen(0, 0, 1000, 800);
const QSize kDialog(300, 150);

QRect LineAt(int y) { return QRect(100, y, 400, 16); }

TEST(WindowPlacementTest, DialogStaysOrGoesToTheNearestSideClearOfThePointer) {
  const struct {
    const char* name;
    QPoint dialog;
    int lineY;
    QPoint pointer;
    QPoint expected;
  } cases[] = {
      {"line clear: no move", {300, 100}, 400, {350, 150}, {300, 100}},
      {"below is nearer", {300, 350}, 380, {900, 700}, {300, 404}},
      {"above is nearer", {300, 300}, 430, {900, 700}, {300, 272}},
      // The user clicked a button at the top of the dialog; below the line
      // that spot would be under the pointer again, on another button.
      {"pointer where it would go", {300, 350}, 380, {350, 450}, {300, 222}},
      {"below is nearer but off the screen", {300, 650}, 700, {900, 100}, {300, 542}},
      // Neither side is clear: past the pointer, on the line's far side.
      {"off the screen and under the pointer", {300, 650}, 700, {350, 600}, {300, 442}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWindowOffLine(QRect(c.dialog, kDialog), LineAt(c.lineY), c.pointer, kScreen), c.expected);
  }
}

TEST(WindowPlacementTest, TextShiftPutsTheLineInTheTallerFreeBand) {
  const QRect viewport(0, 100, 800, 600);  // y 100..699
  const struct {
    const char* name;
    QPoint dialog;
    int lineY;
    int expected;
  } cases[] = {
      {"line clear", {300, 100}, 400, 0},
      {"room above", {300, 500}, 520, 299 - 527},  // band 100..499; the line's middle is 527
      {"room below", {300, 150}, 200, 499 - 207},  // band 300..699
      {"no room", {300, 50}, 300, 0},             // a dialog taller than the viewport
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QSize size = c.dialog.y() == 50 ? QSize(300, 700) : kDialog;
    EXPECT_EQ(TextShiftToUncover(QRect(c.dialog, size), LineAt(c.lineY), viewport), c.expected);
  }
}

}  // namespace
