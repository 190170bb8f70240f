#pragma once
// Where the command thread puts the rows of each searched file, in the
// order of the file list. By default they go into the result document; the
// command line prints them instead.
#include <memory>
#include <vector>

#include "model/CSearchResult.h"

class RowReceiver {
 public:
  virtual ~RowReceiver() = default;
  // One file's rows, on the command thread. False ends the search (the
  // receiver has said why).
  virtual bool Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) = 0;
};
