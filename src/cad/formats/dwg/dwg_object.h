// The reader object of one DWG object: what every object reader keeps while it reads (the model
// entity it fills, the object's handle, its owned handles and, from 2007 on, the string and handle
// streams of the object), and the compound values read through it: texts, handles, colours,
// table-entry headers and owned-handle lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/model/converter.h"
#include "cad/model/entity.h"

namespace quorvi {

class TdwgReader;

class TdwgObject {
 public:
  explicit TdwgObject(TsgDWGVersion version) : Version(version) {}
  virtual ~TdwgObject() = default;
  TdwgObject(const TdwgObject&) = delete;
  TdwgObject& operator=(const TdwgObject&) = delete;

  // What the object loop asks of every object reader. The object's size in bits and the start of
  // its data matter only to kinds that reread their own data (proxies, solids).
  virtual std::uint64_t GetBitSize() { return 0; }
  virtual void SetBitSize(std::uint64_t) {}
  virtual std::uint64_t GetObjectBeginning() { return 0; }
  virtual void SetObjectBeginning(std::uint64_t) {}
  // The model object that receives Entity through AddEntity; none places it nowhere.
  virtual TsgDXFEntity* GetOwner(TdwgReader& reader) { (void)reader; return nullptr; }
  // Reads the object's data from `cursor` (which stands after the extended data) into Entity.
  virtual void ReadData(TdwgBitCursor& cursor) { (void)cursor; }
  // Turns the handles read into model objects (may read other objects through the reader).
  virtual void References(TdwgReader& reader) { (void)reader; }

  // Reads handles and drops them: before 2004 until one with reference code 3 (the reactors, then
  // the extension dictionary); from 2004 exactly `count`.
  void SkipHandles(TdwgBitCursor& cursor, std::int64_t count);
  // Sets the model entity's line weight from a DWG line-weight index.
  void ReadLineWeight(int index);

  // True when the object's texts and handles come from their own streams (2007 and later).
  bool HasSeparateStreams() const { return Version >= acR2007; }

  TsgDWGVersion Version;
  TdwgReader* Reader = nullptr;     // the reader this object belongs to; not owned
  TsgDXFEntity* Entity = nullptr;  // the model entity being filled; not owned by this object
  std::uint64_t Handle = 0;
  std::int64_t OwnedCount = 0;     // read by the kind from 2004 on
  std::uint64_t FirstOwned = 0;
  std::uint64_t LastOwned = 0;
  std::optional<std::vector<std::uint64_t>> OwnedHandles;
  TdwgBitCursor StrCursor;         // 2007 and later: the string stream
  TdwgBitCursor HndCursor;         // 2007 and later: the handle stream
  std::uint64_t HandleStreamStart = 0;  // 2010 and later, in bits
  std::uint64_t DataEnd = 0;            // 2007 and later: end of the object's data, in bits
  // The Windows code page of the drawing's 8-bit texts (before 2007); 0 when the drawing names
  // none the reader knows, and its texts are then kept as they are.
  int CodePage = 0;
};

// The Windows code page of a DWG code-page number (the file header's and extended data's): 28 to
// 36 the code pages 1250 to 1257 (31 none), 37 874, 38 932, 39 936, 40 949, 41 950, 44 1258;
// 0 for any other number.
int DwgWindowsCodePage(unsigned number);

// A text of the drawing as the model keeps it: CP949, with "\U+XXXX" for each character CP949
// lacks. 8-bit texts are converted from the drawing's code page (kept as they are when it is 0
// or the model's own); wide texts (2007 and later) from UTF-16.
std::string DwgAnsiText(std::string_view bytes, int codepage);
std::string DwgUnicodeText(std::u16string_view text);

// TV: from 2007 on (with an object) a TU from the object's string stream; otherwise a T from
// `cursor`. With an object the text comes as the model keeps it (DwgAnsiText, DwgUnicodeText);
// without one, as its bytes.
std::string ReadVariableText(TdwgObject* object, TdwgBitCursor& cursor);
// ReadVariableText with tabs as "^I", line feeds as "^J" and a final NUL removed.
std::string ReadEscapedText(TdwgObject* object, TdwgBitCursor& cursor);

// H: returns the handle (0 = none) and its reference code. Codes 6, 8, 10 and 12 are relative to
// `reference`. From 2007 on (with an object) the handle comes from the object's handle stream.
std::uint64_t ReadHandle(TdwgBitCursor& cursor, int& code, TdwgObject* object, std::uint64_t reference);

// The owned entities' handles (attributes, vertices, block entities): before 2004 the first and
// last; from 2004 a list of OwnedCount handles.
void ReadOwnedHandles(TdwgBitCursor& cursor, TdwgObject& object);

// CMC: an index colour, and from 2004 on the colour word that decides the result.
TColor ReadColor(TdwgObject& object, TdwgBitCursor& cursor);
// A BS (dropped), a 0x00RRGGBB word as a model colour, an RC (dropped).
TColor ReadRGBColor(TdwgBitCursor& cursor);

// The common start of table entries: flags carry 64 for a referenced entry and 16 for an
// xref-dependent one before 2007, the stored BS from 2007 on.
void ReadTableEntryHeader(TdwgObject& object, TdwgBitCursor& cursor, int& flags, std::string& name);

// The string size found at the end of an object's data [start, start + data_bits) from 2007 on:
// sets `string_start` to where the string data begins and returns the string size in bits.
std::uint64_t Read2007StrDataLength(const TdwgBitCursor& image, std::uint64_t start, std::uint64_t data_bits,
                                    std::uint64_t& string_start);
// Sets up the string and handle streams of an object or section of 2007. `start` is where the data
// begins; `main` stands at the size position, and when `read_size` is set an RL there gives the
// data size in bits (the cursor moves past it), otherwise `data_bits` is used.
void Init2007ObjectData(std::uint64_t start, TdwgBitCursor& main, bool read_size, std::uint64_t data_bits,
                        TdwgBitCursor& str, TdwgBitCursor& hnd);
// The same for 2010 with the data size given and the main cursor at the start.
void Init2010ObjectData(const TdwgBitCursor& start, std::uint64_t data_bits, TdwgBitCursor& str,
                        TdwgBitCursor& hnd);

}  // namespace quorvi
