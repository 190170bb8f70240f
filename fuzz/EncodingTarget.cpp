// The CP932 round trip and the encoding unit: any bytes decode and encode back
// to themselves in every encoding, the CP932 form for the engine keeps the
// lines, and the decoded text gives the same CP932 form as the bytes.
#include <algorithm>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"

using platform::CodePage;
using platform::EncodingChoice;
using platform::TextEncoding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  bool complete = false;
  // Both CP932 round trips must give any byte sequence back and leave complete true.
  fuzz::Check(CodePage::FromUnicode(CodePage::ToUnicode(bytes), &complete) == bytes && complete,
              "CP932 through Unicode is not lossless", bytes);
  fuzz::Check(CodePage::FromUtf8(CodePage::ToUtf8(bytes), &complete) == bytes && complete,
              "CP932 through UTF-8 is not lossless", bytes);

  // The detection result is unused; the call only has to get through arbitrary bytes.
  TextEncoding::Detect(bytes, true);
  for (EncodingChoice choice : {EncodingChoice::Auto, EncodingChoice::Cp932, EncodingChoice::Utf8,
                                EncodingChoice::Utf16Le, EncodingChoice::Utf16Be}) {
    // Auto as well as each fixed choice is resolved against the bytes, and decoding then encoding
    // must reproduce them exactly; complete from Encode is not checked.
    const platform::FileEncoding encoding = TextEncoding::Resolve(bytes, choice);
    const std::u16string text = TextEncoding::Decode(bytes, encoding);
    const std::string back = TextEncoding::Encode(text, encoding, &complete);
    fuzz::Check(back == bytes, "decode and encode do not give the bytes back", bytes);
    fuzz::Check(std::none_of(text.begin(), text.end(),
                             [](char16_t c) { return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1; }),
                "the decoded text holds a character an editor takes for a line break", bytes);
    const std::string form = TextEncoding::ToCp932(bytes, encoding);
    // The CP932 form may be at most twice the input plus two bytes: 10 input bytes allow 22.
    fuzz::Check(form.size() <= 2 * bytes.size() + 2, "CP932 form too long", bytes);
    fuzz::Check(TextEncoding::ToCp932(std::u16string_view(text), encoding.encoding) == form,
                "the decoded text gives another CP932 form", bytes);
    // CR and LF are counted apart, so a CR LF pair must stay two characters in the text and two
    // bytes in the form.
    const auto lf = std::count(form.begin(), form.end(), '\n');
    const auto cr = std::count(form.begin(), form.end(), '\r');
    fuzz::Check(lf == std::count(text.begin(), text.end(), u'\n') && cr == std::count(text.begin(), text.end(), u'\r'),
                "the CP932 form has other lines", bytes);
  }
  return 0;
}
