/*
 * Resolves the encoding of a buffer read whole. For CP932 it returns at once, with no copy.
 * Otherwise it converts the bytes and swaps the buffer for a malloc'd copy of the CP932 form and
 * its zero.
 */
#include "engine/reading/SearchEncoding.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/ResultCode.h"

int ToSearchText(char** buffer, std::uint32_t* length, platform::EncodingChoice encoding,
                 std::string_view placeholder) {
  const std::string_view bytes(*buffer, *length);
  const platform::FileEncoding found = platform::TextEncoding::Resolve(bytes, encoding);
  if (found.encoding == platform::Encoding::Cp932) return kZorbOk;
  std::string form;
  try {
    form = platform::TextEncoding::ToCp932(bytes, found, placeholder);
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
  // Both this return and a failed malloc leave the caller's buffer untouched.
  if (form.size() >= 0xFFFFFFFFu) return kZorbNoMemory;  // no 32-bit length
  char* text = static_cast<char*>(std::malloc(form.size() + 1));
  if (!text) return kZorbNoMemory;
  // Copying size + 1 bytes carries the string's terminating zero, which keeps the one-zero-after
  // shape.
  std::memcpy(text, form.c_str(), form.size() + 1);
  std::free(*buffer);
  *buffer = text;
  *length = static_cast<std::uint32_t>(form.size());
  return kZorbOk;
}
