#pragma once
// Setup's message boxes: a text of the string table, filled with arg where
// it has a "%s", with the warning icon. buttons is MB_OK or MB_OKCANCEL.
#include <string>

#include "framework/MessageBox.h"

int SetupMessage(unsigned id, unsigned buttons = MB_OK, const std::string& arg = std::string());
