#include "search/CommandReporter.h"

#include "framework/MessageBox.h"
#include "model/CSearchListDoc.h"

bool CommandReporter::InsertRows(CSearchListDoc& document, Rows rows) {
  return document.AddSearchRows(std::move(rows));
}

int CommandReporter::Ask(const std::string& text, unsigned style) { return MessageBox(text, style); }
