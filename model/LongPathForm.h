#pragma once
#include <string>

// The path with every component below its first spelled as the file system
// reports it (the first component, or the root, keeps the caller's spelling).
// File-system paths. False when the path does not exist or the result would
// reach the platform's path limit.
bool GetLongPathForm(const std::string& path, std::string& longPath);
