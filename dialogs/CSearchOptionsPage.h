#pragma once
// Page 112 of the keyword dialog: the six options of the selected
// conditions, each 0, 1 or 2 (mixed).
#include <QWidget>

class CSearchCond;
class CThreeStateBox;

class CSearchOptionsPage : public QWidget {
 public:
  explicit CSearchOptionsPage(QWidget* parent);

  void Clear();
  void Load(const CSearchCond& condition);
  // Takes the box states into condition's five options.
  void Read(CSearchCond& condition);
  void SetFileKind(int fileKind) { m_nFileKind = fileKind; }
  // The enabling rule: text files never skip comments. The whole-word value
  // the user chose stays as it is.
  void Enable(bool enable);
  bool IsPageEnabled() const { return m_bEnabled; }

  int m_nWildcard = 0, m_nWholeWord = 0, m_nIgnoreCase = 0, m_nIgnoreWidth = 0, m_nSkipComments = 0;
  int m_nRegex = 0;
  int m_nFileKind = 0;

 private:
  void Show();
  void Take();

  CThreeStateBox* m_wildcard;
  CThreeStateBox* m_wholeWord;
  CThreeStateBox* m_ignoreCase;
  CThreeStateBox* m_ignoreWidth;
  CThreeStateBox* m_skipComments;
  CThreeStateBox* m_regex;
  bool m_bEnabled = true;
};
