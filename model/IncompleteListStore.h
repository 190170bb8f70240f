#pragma once
// What a saved result list does not hold, kept beside the list file: the
// list file's layout has no room for it. A mark belongs to the file as it
// was saved and is forgotten once the file has changed since.
#include <string>

struct IncompleteMarks {
  int cutAt = 0;         // the display limit that refused rows; 0: not cut
  bool stopped = false;  // the search was stopped before its end
  bool Any() const { return cutAt != 0 || stopped; }
};

class IncompleteListStore {
 public:
  virtual ~IncompleteListStore() = default;
  // After path was saved: keeps marks for it, or forgets it when there are none.
  virtual void Put(const std::string& path, const IncompleteMarks& marks) = 0;
  // The marks of path when it is still the file that was saved; none otherwise.
  virtual IncompleteMarks Get(const std::string& path) = 0;

  // The program's store; none (nothing kept) until one is installed.
  static IncompleteListStore* Installed();
  static void Install(IncompleteListStore* store);
};
