#pragma once
// Opens a file with the desktop's program for it (the shell's "open").
#include <QString>
#include <functional>

// failed runs later, on the user-interface thread, when the desktop has no
// program for the file or its launcher reports an error.
void ShellOpen(const QString& path, std::function<void()> failed);
