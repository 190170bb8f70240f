#pragma once
// Reading and writing whole CSV files line by line, with the program's
// reports for files that cannot be opened, read, written or closed.
#include <functional>
#include <string>
#include <vector>

enum class CsvRead { NotOpened, Failed, Done };

// Hands the fields of every line to take, which returns false to stop (having
// said why). Open and close failures and running out of memory are reported.
// NotOpened leaves nothing touched; Failed comes after a report or a stop.
CsvRead ReadCsvFile(const std::string& path, const std::function<bool(std::vector<std::string>& fields)>& take);

// Writes the lines next produces (without their ends; each gets CR LF, as text
// mode writes them where these files come from) until next returns false.
// Failures are reported; false then.
bool WriteCsvFile(const std::string& path, const std::function<bool(std::string& line)>& next);
