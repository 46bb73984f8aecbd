// The encoding of a text file the user brings: the program's own CP949, or UTF-8 as a text editor
// of a Linux desktop saves it. Whatever the file holds, the program works in CP949; a UTF-8 file
// is converted line by line as it is read.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace quorvi {

enum class TextEncoding { Cp949, Utf8 };

// Judges bytes given piece by piece (a whole file in chunks).
//
// A file is UTF-8 when all of it is valid UTF-8, it holds non-ASCII text, and that text cannot be
// CP949 as well: it starts with the UTF-8 byte-order mark, or holds a character of three or more
// bytes (every Hangul syllable and jamo is one), or its bytes are no valid CP949. What is left is a
// text whose non-ASCII characters are all of two bytes (Latin, Greek, Cyrillic letters, '°'): the
// same bytes are valid CP949 Hangul ("°" is "째"), and real CP949 files of such syllables exist
// ("화천" is valid UTF-8), so these are read as CP949, as they always were.
class TextEncodingScan {
 public:
  void feed(std::string_view bytes);
  // After the last piece.
  TextEncoding result() const;
  // True once the bytes can no longer be UTF-8: the rest need not be looked at.
  bool settled() const { return !utf8_valid_; }

 private:
  std::size_t seen_ = 0;
  bool utf8_valid_ = true;
  bool non_ascii_ = false;
  bool wide_ = false;  // a character of three or four bytes
  bool bom_ = false;  // the bytes seen so far are the start of the byte-order mark
  // UTF-8: continuation bytes still due and the range the next one must be in.
  int due_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;
  // CP949: a lead byte waits for its trail; cp949_valid_ false once a byte fits no character.
  bool trail_due_ = false;
  bool cp949_valid_ = true;
};

// The encoding of bytes.
TextEncoding detect_text_encoding(std::string_view bytes);
// The encoding of the stream from its position to its end; the position is put back. A stream
// that cannot seek, or that fails while read, is taken as CP949 (and left failed).
TextEncoding detect_text_encoding(std::istream& in);

// True when text starts with the UTF-8 byte-order mark.
bool starts_with_utf8_bom(std::string_view text);

class Cp949Map;

// Converts UTF-8 text into CP949, a line at a time, exactly: a character CP949 has no code for is
// never replaced by a look-alike or '?', the conversion stops there instead.
class Utf8ToCp949 {
 public:
  Utf8ToCp949();

  // Replaces out with the converted text and returns true; false at the first character CP949
  // lacks (or a byte sequence that is no UTF-8, as U+FFFD), whose code point goes to *lacking.
  bool convert(std::string_view utf8, std::string& out, char32_t* lacking) const;

 private:
  const Cp949Map& map_;
};

// "U+1F600": a code point as the messages name it.
std::string code_point_text(char32_t code);

}  // namespace quorvi
