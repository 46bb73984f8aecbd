// Texts of DWG records as the model keeps them: CP949 whatever the drawing's code page, with
// "\U+XXXX" for the characters CP949 lacks. Hand-built layer, TEXT, MTEXT, ATTRIB and block records
// of a Korean, a Western and a 2007 (UTF-16) drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_proxy_graphics.h"
#include "cad/formats/dwg/dwg_read_blocks.h"
#include "cad/formats/dwg/dwg_read_tables.h"
#include "cad/formats/dwg/dwg_read_texts.h"
#include "cad/model/blocks.h"
#include "cad/model/mtext.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "dwg_table_bits.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

using dwgtest::Bits;
using dwgtest::Fixture;
using dwgtest::Stream;
using dwgtest::Streams2007;

// One way a drawing stores a text, and what the model must hold.
struct Encoding {
  const char* what;
  TsgDWGVersion version;
  int codepage;            // the drawing's (before 2007)
  std::string bytes;       // as stored before 2007
  std::u16string wide;     // as stored from 2007 on
  std::string expected;    // as the model keeps it
};

std::vector<Encoding> Encodings() {
  const std::string hangul = cp949("측점 성과표");
  return {
      {"Korean drawing, CP949 bytes", acR2000, 949, hangul, u"", hangul},
      {"2007 drawing, UTF-16 Hangul", acR2007, 0, "", u"측점 성과표", hangul},
      {"Western drawing, degree sign", acR2000, 1252, "108\xB0", u"", cp949("108°")},
      {"Western drawing, letter CP949 lacks", acR2000, 1252, "caf\xE9", u"", "caf\\U+00E9"},
      {"2007 drawing, letters CP949 lacks", acR2007, 0, "", u"caf\u00E9 \u0E01", "caf\\U+00E9 \\U+0E01"},
      {"drawing without a known code page", acR2000, 0, hangul, u"", hangul},
  };
}

// The text fields of a record: in the main stream before 2007, in the string stream from 2007 on.
struct TextWriter {
  explicit TextWriter(const Encoding& e) : e(e) {}
  void Put(Bits& main, const std::string& ascii = std::string()) {
    if (e.version >= acR2007) {
      strings.tu(ascii.empty() ? e.wide : std::u16string(ascii.begin(), ascii.end()));
    } else {
      main.tv(ascii.empty() ? e.bytes : ascii);
    }
  }
  const Encoding& e;
  Bits strings;
};

// Reads the kind's own fields from `main` (texts from the string stream from 2007 on), as the
// object loop does for a drawing of that code page.
template <class R, class M>
void Read(Fixture<R, M>& f, const Encoding& e, Bits& main, TextWriter& texts) {
  f.reader.CodePage = e.codepage;
  Bits none;
  main.marker();
  Stream s(main);
  Streams2007 streams(f.reader, texts.strings, none);
  f.reader.ReadEntityData(s.cursor);
  EXPECT_TRUE(s.AtMarker()) << "the record's fields end where they should";
}

TEST(DwgTextCodePages, EveryKindOfTextComesAsTheModelKeepsIt) {
  for (const Encoding& e : Encodings()) {
    SCOPED_TRACE(e.what);
    {  // layer name
      Fixture<TdwgLayer, TsgDXFLayer> f(e.version);
      TextWriter texts(e);
      Bits b;
      b.bl(0);
      if (e.version >= acR2004) b.b(1);
      texts.Put(b);
      if (e.version >= acR2007) {
        b.bs(0);
      } else {
        b.b(0).bs(0).b(0);
      }
      b.bs(0).bs(7);
      if (e.version >= acR2004) b.bl(0).rc(0);
      Bits handles;
      handles.h(4, 2).h(5, 0).h(5, 0).h(5, 0x16);
      if (e.version >= acR2007) handles.h(5, 0);
      if (e.version < acR2007) b.append(handles);
      f.reader.CodePage = e.codepage;
      b.marker();
      Stream s(b);
      Streams2007 streams(f.reader, texts.strings, handles);
      f.reader.ReadData(s.cursor);
      EXPECT_EQ(f.model->GetName(), e.expected) << "layer";
    }
    {  // TEXT
      Fixture<TdwgText, TsgDXFText> f(e.version);
      TextWriter texts(e);
      Bits b;
      b.rc(0xFF).rd2(1, 1).be(0, 0, 1).bt(0.0).rd(1.0);
      texts.Put(b);
      Read(f, e, b, texts);
      EXPECT_EQ(f.model->GetText(), e.expected) << "TEXT";
    }
    {  // ATTRIB: the value and the tag
      Fixture<TdwgAttrib, TsgDXFAttrib> f(e.version);
      TextWriter texts(e);
      Bits b;
      b.rc(0xFF).rd2(1, 1).be(0, 0, 1).bt(0.0).rd(1.0);
      texts.Put(b);
      if (e.version >= acR2010) b.rc(0);
      texts.Put(b);
      b.bs(0).rc(0);
      Read(f, e, b, texts);
      EXPECT_EQ(f.model->GetValue(), e.expected) << "ATTRIB value";
      EXPECT_EQ(f.model->GetTag(), e.expected) << "ATTRIB tag";
    }
    {  // MTEXT
      Fixture<TdwgMText, TsgDXFMText> f(e.version);
      TextWriter texts(e);
      Bits b;
      b.bd3(5, 6, 0).bd3(0, 0, 1).bd3(1, 0, 0).bd(40.0);
      if (e.version >= acR2007) b.bd(10.0);
      b.bd(2.5).bs(7).bs(1).bd(3.0).bd(30.0);
      texts.Put(b);
      b.bs(1).bd(1.0).b(0);
      if (e.version >= acR2004) b.bl(0);  // no background fill
      Read(f, e, b, texts);
      EXPECT_EQ(f.model->GetText(), e.expected) << "MTEXT";
    }
    {  // block name, on the BLOCK entity that names the block
      Fixture<TdwgBlockRecord, TsgDXFBlockRecord> f(e.version);
      TextWriter texts(e);
      Bits b;
      texts.Put(b);
      Read(f, e, b, texts);
      EXPECT_EQ(f.model->GetName(), e.expected) << "block";
    }
  }
}

// Texts of proxy graphics written in 16-bit characters take the same form.
TEST(DwgTextCodePages, ProxyWideTextsAreCP949WithEscapesForTheRest) {
  EXPECT_EQ(ProxyWideText(u"측점"), cp949("측점"));
  EXPECT_EQ(ProxyWideText(u"A\t\u00E9°"), "A\\U+0009\\U+00E9" + cp949("°"));
}

}  // namespace
}  // namespace quorvi
