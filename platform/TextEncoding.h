#pragma once
// Files keep their own encoding. This unit tells which encoding a file's bytes
// are in, turns them into the CP932 text the engine searches (with the same
// lines), decodes them for an editor and encodes the edited text back, and maps
// columns between the engine's CP932 bytes and the editor's positions.
//
// Every conversion walks the bytes in the same units, so the three views of a
// file (its bytes, its CP932 form, its UTF-16 text) always line up:
//   CP932   a character of CodePage::DecodeChar (a byte that does not decode is
//           an escape U+F700+byte, one byte long).
//   UTF-8   one valid sequence (overlong forms, surrogates and values above
//           U+10FFFF are invalid); a byte that starts no valid sequence is an
//           escape of that byte.
//   UTF-16  one code unit, or a surrogate pair; a lone surrogate is two
//           escapes (one per byte), and so is an odd last byte's one escape.
// A valid character in U+F700-U+F7FF would read back as an escape, so it is
// taken as escapes of its bytes too; so are U+2029, U+FDD0 and U+FDD1, which
// an editor's text document turns into line breaks. An escape encodes back to its byte:
// untouched text saves byte for byte.
//
// Qt-free: the conversion to QString happens at the widget boundary.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class Encoding : unsigned char { Cp932, Utf8, Utf16Le, Utf16Be };

// A file's encoding and whether its bytes start with that encoding's
// byte-order mark (EF BB BF, FF FE, FE FF). The mark is not part of the text.
struct FileEncoding {
  Encoding encoding = Encoding::Cp932;
  bool bom = false;
  bool operator==(const FileEncoding&) const = default;
};

// The user's setting: detect each file's encoding, or read every file in one.
enum class EncodingChoice : unsigned char { Auto, Cp932, Utf8, Utf16Le, Utf16Be };

class TextEncoding {
 public:
  // "auto", "cp932", "utf-8", "utf-16le", "utf-16be" (ASCII case ignored).
  // Returns false, leaving *choice alone, for any other name.
  static bool ParseChoice(std::string_view name, EncodingChoice* choice);
  // The name ParseChoice takes for the choice.
  static const char* ChoiceName(EncodingChoice choice);

  // The encoding of a whole file's bytes:
  //   FF FE -> UTF-16 LE, FE FF -> UTF-16 BE, EF BB BF -> UTF-8 (each with bom);
  //   otherwise UTF-8 when all the bytes are valid UTF-8 and hold at least one
  //   multi-byte sequence; otherwise CP932 (so an ASCII-only file is CP932:
  //   the same bytes either way).
  // It reads all the bytes it is given (callers hold the whole file anyway), up
  // to the first invalid sequence. A file that is valid UTF-8 at its start and
  // not later is CP932 as a whole: the lossless rule keeps every byte and the
  // file's lines are what CP932 makes of them. A UTF-16 file without a mark
  // is not recognised (force it with a choice). Cost: one pass at memory speed,
  // eight bytes at a time through ASCII.
  // cut: the bytes are only the start of the file (a sample), so a sequence
  // that the end of the sample cuts off does not count against UTF-8.
  static FileEncoding Detect(std::string_view bytes, bool cut = false);

  // Auto: Detect. A forced encoding: that one, with bom set when the bytes
  // start with its mark. Cp932 never has a mark: CP932 files are read as they are.
  static FileEncoding Resolve(std::string_view bytes, EncodingChoice choice, bool cut = false);

  // Bytes of the mark at the start of the file: 0 without one, 2 or 3.
  static std::size_t BomLength(FileEncoding encoding);

  // The CP932 text the engine searches, from a whole file's bytes (mark
  // included when encoding.bom says there is one):
  //   CP932: the bytes unchanged.
  //   UTF-8, UTF-16: the mark dropped; each character that has a CP932 form
  //   becomes that form, each one without (escapes included) becomes one
  //   kPlaceholder; CR and LF stay as they are, so the lines are the file's.
  //   An odd-length UTF-16 file's last byte becomes one kPlaceholder.
  // Never reads past bytes.size(); the result is at most twice as long.
  // placeholder: as for the decoded text below (two bytes).
  static std::string ToCp932(std::string_view bytes, FileEncoding encoding,
                             std::string_view placeholder = kPlaceholder);
  // The same for text already decoded (an editor's line) of a file in
  // `encoding`: for CP932 an escape gives back its byte and a character without
  // a form gives "?" (as CodePage::FromUnicode); for the others both give
  // kPlaceholder. Equal to ToCp932 of the bytes the text came from.
  // placeholder: what a character without a form becomes for UTF-8 and
  // UTF-16 (two bytes, as the column mapping counts them); a search that must
  // not take those characters for a real "〓" gives a form it cannot match.
  static std::string ToCp932(std::u16string_view text, Encoding encoding,
                             std::string_view placeholder = kPlaceholder);

  // "〓" in CP932: what a character without a CP932 form becomes for the engine.
  static constexpr char kPlaceholder[] = "\x81\xAC";

  // A file's bytes as UTF-16 text for an editor: the mark dropped, line ends
  // as they are, undecodable bytes as escapes. Encode of the result with the
  // same FileEncoding gives back the bytes exactly.
  static std::u16string Decode(std::string_view bytes, FileEncoding encoding);
  // Text back to the file's bytes, the mark written when encoding.bom. A
  // character that cannot be written (no CP932 form, or a lone surrogate in
  // UTF-8) becomes "?" (CP932) or U+FFFD, and *complete is set false.
  static std::string Encode(std::u16string_view text, FileEncoding encoding,
                            bool* complete = nullptr);

  // Column mapping for one line. lineBytes: the line's original bytes in
  // `encoding` (without the file's mark; with or without its line end);
  // text: the same line decoded. A CP932 column is a byte offset in the line's
  // CP932 form (ToCp932); an index counts UTF-16 code units, as text editors
  // do. A column inside a two-byte character gives that character's index; a
  // column at or past the end gives the line's length. An index inside a
  // surrogate pair gives its character's column; past the end, the form's length.
  static std::size_t Cp932ColumnToIndex(std::string_view lineBytes, Encoding encoding,
                                        std::size_t column);
  static std::size_t IndexToCp932Column(std::string_view lineBytes, Encoding encoding,
                                        std::size_t index);
  static std::size_t Cp932ColumnToIndex(std::u16string_view text, Encoding encoding,
                                        std::size_t column);
  static std::size_t IndexToCp932Column(std::u16string_view text, Encoding encoding,
                                        std::size_t index);

  // The same character boundary as a CP932 column and as an index.
  struct LinePosition {
    std::size_t column = 0;
    std::size_t index = 0;
  };
  // Cp932ColumnToIndex resumed from a boundary `from` at or before the
  // column: the boundary of the character that holds the column (the line's
  // end at or past it). A caller that maps columns in increasing order walks
  // the line once.
  static LinePosition AdvanceToColumn(std::u16string_view text, Encoding encoding, LinePosition from,
                                      std::size_t column);

  // Whether text that was typed or given (not read from the file) can be
  // written in the encoding character for character: in UTF-8 and UTF-16 an
  // escape stands for a byte that is no character there and would be written
  // raw (misaligning UTF-16), and a lone surrogate has no UTF-8 form; in
  // CP932 an escape is the byte itself and any character without a form fails.
  static bool CanWrite(std::u16string_view text, Encoding encoding);
};

}  // namespace platform
