/*
 * Turns an errno value and a file-system path into a string-table message, grouping codes into not
 * found, access denied, disk full and a general text, and can show it in a message box.
 */
#include "framework/FileError.h"

#include <cerrno>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "platform/CodePage.h"

std::string FileErrorText(int error, const std::string& path) {
  unsigned id;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      id = ids::FileNotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      id = ids::FileAccessDenied;
      break;
    case ENOSPC:
    case EDQUOT:
      id = ids::FileDiskFull;
      break;
    default:
      // Any other code, including 0, gets the general text.
      id = ids::FileGeneric;
      break;
  }
  // Shown only; a name without a CP932 form shows '?' in its place.
  return FormatString(id, {platform::CodePage::FromUtf8(path)});
}

void ReportFileError(int error, const std::string& path, unsigned style) {
  MessageBox(FileErrorText(error, path), style);
}
