#pragma once
#include <stdexcept>

// A failure while reading or writing an archive.
class CArchiveException : public std::runtime_error {
 public:
  enum Cause {
    generic,    // anything else, e.g. a string form this reader does not take
    endOfFile,  // the data ends early
    badIndex,   // a tag refers to an index that does not exist
    badClass,   // unknown class, or not the class that was asked for
    badSchema,  // known class, other schema
  };

  explicit CArchiveException(Cause cause);
  Cause m_cause;

  // The string id of the message that reports this failure when opening a file.
  unsigned MessageId() const;
};
