/*
 * Reads and writes CSV files line by line through CTextFile, leaving the work on each line to a
 * callback. Failures to open or close are reported with the file's error code. Running out of
 * memory inside the callback is also reported.
 */
#include "model/CsvFile.h"

#include <new>

#include "framework/CTextFile.h"
#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/CsvLine.h"

CsvRead ReadCsvFile(const std::string& path, const std::function<bool(std::vector<std::string>& fields)>& take) {
  CTextFile file;
  int error = 0;
  if (!file.Open(path, CTextFile::modeRead, &error)) {
    ReportFileError(error, path, MB_OK);
    return CsvRead::NotOpened;
  }
  std::string line;
  // fields is reused for every line: SplitCsvLine clears it first, and take gets a non-const
  // reference, so it may move strings out.
  std::vector<std::string> fields;
  while (file.ReadLine(line)) {
    SplitCsvLine(line, fields, ",");
    try {
      // A stop from take returns at once, without the Close call and its error check.
      if (!take(fields)) return CsvRead::Failed;
    } catch (const std::bad_alloc&) {
      MessageBox(LoadString(ids::OutOfMemory), MB_ICONSTOP);
      return CsvRead::Failed;
    }
  }
  if (!file.Close(&error)) {
    ReportFileError(error, path, MB_OK);
    return CsvRead::Failed;
  }
  return CsvRead::Done;
}

bool WriteCsvFile(const std::string& path, const std::function<bool(std::string& line)>& next) {
  CTextFile file;
  int error = 0;
  if (!file.Open(path, CTextFile::modeCreate, &error)) {
    ReportFileError(error, path, MB_OK);
    return false;
  }
  std::string line;
  while (next(line)) {
    line += "\r\n";
    if (!file.Write(line)) break;  // the close reports it
  }
  if (!file.Close(&error)) {
    ReportFileError(error, path, MB_OK);
    return false;
  }
  return true;
}
