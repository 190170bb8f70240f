#pragma once

// What a search command does.
enum CommandKind : int {
  kCommandKeywordSearch = 1,
  kCommandFunctionSearch = 2,
  kCommandStructureSearch = 3,
};
