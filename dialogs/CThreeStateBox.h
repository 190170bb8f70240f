#pragma once
// A check box whose value is 0, 1 or 2 (mixed). A box loaded with 2 cycles
// checked, mixed, unchecked on clicks; any other box has two states.
#include <QCheckBox>

class CThreeStateBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  void SetValue(int value);
  int Value() const;

 protected:
  void nextCheckState() override;
};
