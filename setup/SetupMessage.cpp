/*
 * Shows a string-table text in a warning message box, with arg put into it and the whole converted
 * from UTF-8 to the platform code page.
 */
#include "setup/SetupMessage.h"

#include "framework/StringTable.h"
#include "platform/CodePage.h"
#include "setup/SetupStrings.h"

int SetupMessage(unsigned id, unsigned buttons, const std::string& arg) {
  std::string text = platform::CodePage::FromUtf8(FormatText(SetupText(id), {arg}));
  return MessageBox(text, buttons | MB_ICONEXCLAMATION);
}
