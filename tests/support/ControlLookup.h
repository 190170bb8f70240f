#pragma once
// Dialog controls are found by their control number (the object name).
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// The control, or null when the dialog has none with that number.
template <class T>
T* FindControl(QWidget* parent, unsigned id) {
  return parent->findChild<T*>(QString::number(id));
}

// A control the test needs: a missing one fails with its number.
template <class T>
T* Control(QWidget* parent, unsigned id) {
  T* control = FindControl<T>(parent, id);
  EXPECT_NE(control, nullptr) << "control " << id;
  return control;
}
