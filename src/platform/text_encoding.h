// The encoding of a text file the user brings: the program's own CP949, or UTF-8 as a text editor
// of a Linux desktop saves it. Whatever the file holds, the program works in CP949; a UTF-8 file
// is converted line by line as it is read.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace quorvi {

class Cp949Map;

enum class TextEncoding { Cp949, Utf8 };

// Where a text that is UTF-8 stops being UTF-8: the first character that is no UTF-8.
struct Utf8Damage {
  int line = 0;        // 1-based line of the character's first byte
  std::string bytes;   // its bytes (one to four): an ill-formed sequence, or one cut short
  bool at_end = false; // the text ends inside the character

  bool operator==(const Utf8Damage&) const = default;
};

struct TextJudgement {
  TextEncoding encoding = TextEncoding::Cp949;
  // Set for a UTF-8 text that also holds bytes that are no UTF-8 and no CP949 either: a damaged
  // UTF-8 file, which reads right in neither code and must be refused.
  std::optional<Utf8Damage> damage;

  bool operator==(const TextJudgement&) const = default;
};

// Judges bytes given piece by piece (a whole file in chunks), always to their end: a fault or a
// word of Korean may stand anywhere in a file.
//
// Each byte is read both ways at once, as UTF-8 and as CP949, and each reading is counted: its
// characters among the 2,350 common Hangul syllables (nearly all of real Korean text) and its
// other non-ASCII characters (Hanja, syllables of the extended range, other scripts, symbols) with
// its bytes that make no character. A reading "says more" by its common syllables less the rest.
//
// - Only ASCII: CP949 (both read the same).
// - Valid in one code only: that code.
// - Valid in both: UTF-8 when it starts with the byte-order mark, or when its UTF-8 reading holds a
//   common syllable and says more than its CP949 reading; else CP949, the code the program writes
//   (ties included). A text of two-byte letters alone ("°") thus stays CP949 ("째"), as does a
//   CP949 name of a Hanja and an extended syllable that is valid UTF-8 ("e5 be 90 4f").
// - Valid in neither: a damaged UTF-8 file when its UTF-8 reading holds a common syllable and says
//   more (refused at its first character that is no UTF-8); else CP949, read as it always was.
//
// Most files fail one code at their first Korean: from there on only the other code is checked,
// which costs a fraction of counting both. Should that one fail too, the counts of the whole text
// are needed, and a scan that counts to the end must read it again (needs_full_scan()).
class TextEncodingScan {
 public:
  // count_to_end: count both readings to the end whatever they show, as utf8_margin needs.
  explicit TextEncodingScan(bool count_to_end = false) : count_to_end_(count_to_end) {}

  void feed(std::string_view bytes);
  // After the last piece; only when needs_full_scan() is false.
  TextJudgement result() const;
  // True when the text failed both codes after the counting stopped: a scan that counts to the end
  // must judge it.
  bool needs_full_scan() const {
    // A character cut short by the end of the text fails the one code checked, too.
    return needs_full_scan_ || (checking_ == Checking::Cp949Only && lead_ != 0) ||
           (checking_ == Checking::Utf8Only && due_ > 0);
  }
  // How much more the UTF-8 reading says than the CP949 reading (negative: less); for a scan that
  // counts to the end.
  std::int64_t utf8_margin() const;

 private:
  enum class Checking { Both, Cp949Only, Utf8Only };
  struct Reading {
    std::int64_t common = 0;  // common Hangul syllables
    std::int64_t other = 0;   // other non-ASCII characters and bytes that make no character
    bool valid = true;
    std::int64_t says() const { return common - other; }
  };

  void feed_both(std::string_view bytes, std::size_t& i);
  void feed_cp949_only(std::string_view bytes, std::size_t i);
  void feed_utf8_only(std::string_view bytes, std::size_t i);
  // Starts a UTF-8 character at lead byte b; false when b starts none.
  bool utf8_start(unsigned char b);
  void utf8_byte(unsigned char b);
  void utf8_character(char32_t code);
  void utf8_fault(bool collect);
  void cp949_byte(unsigned char b);
  // The two readings as they stand at the end of the text, a character cut short counted.
  void final_readings(Reading& utf8, Reading& cp949) const;

  bool count_to_end_;
  Checking checking_ = Checking::Both;
  bool needs_full_scan_ = false;
  const Cp949Map* map_ = nullptr;  // taken at the first byte that is not ASCII
  std::size_t seen_ = 0;
  std::int64_t line_ = 1;  // counted until the first UTF-8 fault, whose line it gives
  bool non_ascii_ = false;
  bool bom_ = false;  // the bytes seen so far are the start of the byte-order mark
  Reading utf8_, cp949_;
  // UTF-8: the character being read, its bytes still due and the range the next one must be in.
  char32_t code_ = 0;
  int due_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;
  char sequence_[4] = {};
  int sequence_size_ = 0;
  // After a byte that starts no character, the continuation bytes that follow belong to it.
  bool swallowing_ = false;
  std::optional<Utf8Damage> damage_;
  bool recording_ = false;  // the bytes swallowed belong to damage_
  // CP949: the lead byte waiting for its trail; 0 for none.
  unsigned char lead_ = 0;
};

// The judgement of bytes.
TextJudgement detect_text_encoding(std::string_view bytes);
// The judgement of the stream from its position to its end; the position is put back. A stream
// that cannot seek, or that fails while read, is taken as CP949 (and left failed).
TextJudgement detect_text_encoding(std::istream& in);

// True when text starts with the UTF-8 byte-order mark.
bool starts_with_utf8_bom(std::string_view text);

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
// "C0 AF": bytes as the messages name them, in hexadecimal.
std::string bytes_text(std::string_view bytes);

}  // namespace quorvi
