/*
 * Translates between the box's values 0, 1 and 2 and Qt check states; loading 2 turns the third
 * state on, and clicks then cycle through it.
 */
#include "dialogs/CThreeStateBox.h"

void CThreeStateBox::SetValue(int value) {
  setTristate(value == 2);
  // Loading 0 or 1 switches the third state off, so a box once loaded with 2 becomes two-state
  // again.
  setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
}

int CThreeStateBox::Value() const {
  switch (checkState()) {
    case Qt::PartiallyChecked: return 2;
    case Qt::Checked: return 1;
    default: return 0;
  }
}

void CThreeStateBox::nextCheckState() {
  if (!isTristate()) {
    QCheckBox::nextCheckState();
    return;
  }
  switch (checkState()) {
    case Qt::Unchecked: setCheckState(Qt::Checked); break;
    case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
    default: setCheckState(Qt::Unchecked); break;
  }
}
