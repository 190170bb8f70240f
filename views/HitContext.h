#pragma once
// The lines around a hit, read from its file in the file's own encoding, for
// the list's hover preview. Reads the file; call it off the user-interface
// thread.
#include <QString>
#include <QStringList>
#include <string>

struct HitContext {
  enum Status { Shown, Missing, Changed, NoSuchLine };
  Status status = Missing;
  int firstLine = 0;  // 1-based number of lines[0]
  QStringList lines;  // tabs as four spaces, long lines cut
};

// path: file-system path; line: 1-based; storedText: the result's line text
// (CP932), which the file's line must still begin with. context lines are
// taken before and after the hit's line.
HitContext ReadHitContext(const std::string& path, int line, const std::string& storedText, int context = 3);
