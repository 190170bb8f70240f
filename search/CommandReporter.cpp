/*
 * Default reporter behaviour: rows go straight into the document, questions go to the MessageBox
 * responder, and unreadable ignore files are written to standard error.
 */
#include "search/CommandReporter.h"

#include <cstdio>

#include "framework/MessageBox.h"
#include "model/CSearchListDoc.h"

bool CommandReporter::InsertRows(CSearchListDoc& document, Rows rows) {
  return document.AddSearchRows(std::move(rows));
}

int CommandReporter::Ask(const std::string& text, unsigned style) { return MessageBox(text, style); }

void CommandReporter::IgnoreFilesUnreadable(const std::string& why) {
  std::fprintf(stderr, "Korvane: the ignore files are not honoured: %s\n", why.c_str());
}
