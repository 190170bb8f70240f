#pragma once
// Whole-file reading and writing of document files (file-system paths).
#include <cstddef>
#include <string>
#include <vector>

// Reads the file's bytes; on failure returns false with errno in *error.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, int* error);

// Writes the bytes to a new file beside path and then puts it in path's place,
// so a failed write leaves any earlier file untouched. An existing file keeps
// its permission bits. On failure returns false with errno in *error.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, int* error);
