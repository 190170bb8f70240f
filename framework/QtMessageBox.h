#pragma once
// Answers the framework's MessageBox with a real message box on the
// user-interface thread; a call from another thread waits for the answer.
#include <QString>

class QWidget;

// caption: the title of every box; owner: asked for the parent window each time.
void InstallQtMessageResponder(const QString& caption, QWidget* (*owner)());
