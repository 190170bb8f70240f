#pragma once
// File sizes as the size limit is typed, in the window and on the command line.
#include <cstdint>
#include <string>

// "4096", "64K", "10M", "2G" (powers of 1024, either case) as bytes; false
// for anything else, 0 among it.
bool ParseFileSize(const std::string& text, std::uint64_t* bytes);

// The shortest text ParseFileSize reads back as bytes; "" for 0 (no limit).
std::string FormatFileSize(std::uint64_t bytes);
