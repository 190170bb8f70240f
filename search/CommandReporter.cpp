#include "search/CommandReporter.h"

#include "framework/MessageBox.h"
#include "model/CSearchListDoc.h"

bool CommandReporter::InsertRows(CSearchListDoc& document, Rows rows) {
  const bool added = document.Rows().InsertResults(std::move(rows));
  document.SetModifiedFlag();
  return added;
}

int CommandReporter::Ask(const std::string& text, unsigned style) { return MessageBox(text, style); }
