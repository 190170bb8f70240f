#pragma once
// The engine searches CP932 text. A file read whole for a search passes
// through here before the scan: in CP932 it stays as it is, byte for byte and
// without a copy; in UTF-8 or UTF-16 it is replaced by its CP932 form with the
// same lines (platform/TextEncoding.h).
#include <cstdint>
#include <string_view>

#include "platform/TextEncoding.h"

// buffer: a malloc'd file of length bytes plus one zero byte, as
// platform::BinaryFile::ReadAll gives it; on success it may be a new buffer of
// the same shape (the old one freed). 0, or -1001 when there is no memory for
// the CP932 form (the buffer is then left as it was). placeholder: what a
// character without a CP932 form becomes (CompiledConditions::Placeholder).
int ToSearchText(char** buffer, std::uint32_t* length, platform::EncodingChoice encoding,
                 std::string_view placeholder = platform::TextEncoding::kPlaceholder);
