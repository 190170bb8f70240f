#pragma once
// Dialog 115: walks the files line by line with the engine's step-wise find,
// shows each occurrence of the chosen strings selected in its text window and
// lets the user replace it, skip it, replace all the rest, or stop. Replacing
// edits the text documents only; nothing is written to disk here.
#include <QDialog>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

class CDocument;
class CEditTextDoc;
class CEditTextView;
class CReplaceCond;
class QLineEdit;
class QPushButton;
class QWidget;

class CReplaceConfirmDlg : public QDialog {
 public:
  enum : unsigned {
    IDD = 115,
    IDC_REPLACE_ALL = 4,
    IDC_FILE = 1021,
    IDC_FOUND_TEXT = 1057,
    IDC_REPLACE_TEXT = 1058,
    IDC_REPLACE_NEXT = 1059,
    IDC_FIND_NEXT = 1060,
    IDC_FOUND_COUNT = 1062,
    IDC_REPLACED_COUNT = 1063,
  };

  explicit CReplaceConfirmDlg(QWidget* parent = nullptr);
  ~CReplaceConfirmDlg() override;

  // Set before the walk: the files (CP932 paths, in walk order) and the
  // conditions (not owned; they outlive the dialog).
  std::vector<std::string> m_files;
  std::vector<const CReplaceCond*> m_conditions;

  // Read after the walk.
  int m_nFoundCount = 0;
  int m_nReplacedCount = 0;
  std::vector<std::string> m_replacedFiles;  // CP932, each once, in order of first replacement

  // Prepares the engine and looks for the first occurrence; when there is
  // one, runs the dialog modally. Accepted when every file was walked to its
  // end, Rejected when the user or an error stopped the walk.
  int DoModalWalk();

  // Escape and the close box cancel like the Cancel button.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Start();
  // Shows the next occurrence; false when there is none (the dialog has then
  // ended: accepted after the last file, rejected on cancel or error).
  bool FindNext();
  void ReplaceCurrent();
  // The current file's document, opened unseen when it was not open; none
  // when it cannot be opened and the user gave up on it.
  CDocument* OpenCurrentFile();
  void ShowOccurrence(CEditTextDoc* doc, int start, int end);
  void CloseIfUnseen(CEditTextDoc* doc);
  bool EndWithError(CEditTextDoc* doc);
  void NextFile();
  // Lets pending events through; false when the walk was cancelled.
  bool Pump();
  void DisableButtons();
  void EnableButtons();
  void UpdateFields();
  void OnFindNext();
  void OnReplaceNext();
  void OnReplaceAll();

  // The engine's table lives while the dialog does.
  bool m_bPrepared = false;
  // Walk position: file index, 0-based line, CP932 column where the next
  // search in the line starts.
  std::size_t m_nFile = 0;
  int m_nLine = 0;
  int m_nColumn = 0;
  // The document of the current file, when the walk opened it unseen (it is
  // closed again when nothing is shown in it).
  CEditTextDoc* m_pUnseen = nullptr;
  // The engine's form of characters without a CP932 form in UTF-8 and UTF-16
  // files: one that no search string matches.
  std::string m_strPlaceholder;
  // Per file (CP932 path): whether the user let a replacement that the file's
  // encoding cannot hold go in with "?" for those characters.
  std::map<std::string, bool> m_unwritableAnswers;
  // Shown values (CP932).
  std::string m_strFile;
  std::string m_strFound;
  std::string m_strReplace;
  bool m_bCancel = false;
  QPointer<QWidget> m_pFocusBeforeDisable;
  // The view that shows the current occurrence; the dialog keeps off it.
  QPointer<CEditTextView> m_pShownView;

  QLineEdit* m_file;
  QLineEdit* m_found;
  QLineEdit* m_replace;
  QLineEdit* m_foundCount;
  QLineEdit* m_replacedCount;
  QPushButton* m_findNext;
  QPushButton* m_replaceNext;
  QPushButton* m_replaceAll;
};
