#pragma once
// A label beside a folder field that says whether the folder has a search
// index and how long ago it was updated (the file count in its tip).
#include <QLabel>

class QLineEdit;

class CIndexIndicator : public QLabel {
 public:
  // Follows folder's text (CP932 through the dialogs' conversion).
  CIndexIndicator(QWidget* parent, QLineEdit* folder);
  void Update();

 private:
  QLineEdit* m_folder;
};
