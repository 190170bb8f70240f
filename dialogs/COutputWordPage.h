#pragma once
// Page 105 of the keyword dialog: which word of a hit is reported (-1: mixed).
#include <QWidget>

class CSearchCond;
class QComboBox;

class COutputWordPage : public QWidget {
 public:
  explicit COutputWordPage(QWidget* parent);
  void Clear();
  void Load(const CSearchCond& condition);
  void Read(CSearchCond& condition) const;
  int OutputWord() const;

 private:
  QComboBox* m_word;
};
