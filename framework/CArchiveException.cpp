/*
 * Gives each archive failure cause its message text and the string id that the user is shown when
 * opening a file fails.
 */
#include "framework/CArchiveException.h"

#include "framework/StringTable.h"

namespace {

const char* Describe(CArchiveException::Cause cause) {
  switch (cause) {
    case CArchiveException::endOfFile: return "archive: unexpected end of data";
    case CArchiveException::badIndex: return "archive: bad object index";
    case CArchiveException::badClass: return "archive: unknown or unexpected class";
    case CArchiveException::badSchema: return "archive: unexpected schema";
    case CArchiveException::generic: break;
  }
  return "archive: unreadable data";
}

}  // namespace

CArchiveException::CArchiveException(Cause cause) : std::runtime_error(Describe(cause)), m_cause(cause) {}

unsigned CArchiveException::MessageId() const {
  // Only generic maps to the could-not-open message; every specific cause is reported as an
  // unexpected file format.
  return m_cause == generic ? ids::FailedToOpenDoc : ids::ArchiveBadFormat;
}
