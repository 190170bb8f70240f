#pragma once
// The marks of saved incomplete result lists, kept in the program's settings
// beside the recent files: one entry per list file, named by its path and
// holding the file's size and time as saved, so that a file replaced or
// changed since is not marked.
#include "model/IncompleteListStore.h"

class IncompleteListSettings : public IncompleteListStore {
 public:
  void Put(const std::string& path, const IncompleteMarks& marks) override;
  IncompleteMarks Get(const std::string& path) override;
};
