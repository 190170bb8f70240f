#pragma once
// The framework's description of a failed file operation.
#include <string>

// The text for errno value `error` on the file-system path `path`.
std::string FileErrorText(int error, const std::string& path);

// Shows that text in a message box of the given style.
void ReportFileError(int error, const std::string& path, unsigned style);
