// The DWG picture and the R13+ reader on small drawings made in memory: version dispatch and its
// messages, the file header (code page, password), the object map, the class list and the common
// entity data with its references and owners.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_header_vars.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"
#include "dwg_entity_bits.h"
#include "tools/scratch_dir.h"

namespace quorvi {
namespace {

using dwgtest::EntityBits;

const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// --- versions

TEST(DwgVersion, TextsAreAcceptedOrRefusedWithTheirMessage) {
  struct Case {
    const char* text;
    int version;  // -1: refused
    const char* message;
  };
  const Case cases[] = {
      {"AC1012", acR13, nullptr},
      {"AC1015", acR2000, nullptr},
      {"AC1021", acR2007, nullptr},
      {"AC1024", acR2010, nullptr},
      {"AC1009", acR12, nullptr},
      {"AC1027", -1, "Unsupported new DWG version ID: \"AC1027\""},
      {"AC1032", -1, "Unsupported new DWG version ID: \"AC1032\""},
      {"AC1005", -1, "Unsupported new DWG version ID: \"AC1005\""},
      {"AC1001", -1, "Unsupported old DWG version ID: \"AC1001\""},
      {"AC1.40", -1, "Unsupported old DWG version ID: \"AC1.40\""},
      {"hello world", -1, "Unsupported old DWG version ID: \"hello \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TsgDWGConverter conv;
    TsgDWGVersion version = acR09;
    if (c.version >= 0) {
      EXPECT_EQ(conv.GetDWGVersion(c.text, version), 0);
      EXPECT_EQ(version, c.version);
      continue;
    }
    try {
      conv.GetDWGVersion(c.text, version);
      ADD_FAILURE() << "accepted";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(DwgVersion, ModelAlwaysHasItsTables) {
  TsgDWGConverter conv;
  for (TConvSection s : {csLTypes, csLayers, csStyles, csDimStyles, csBlockRecords, csVPorts}) {
    EXPECT_NE(conv.GetSection(s), nullptr) << s;
  }
}

TEST(DwgImage, RegisteredForItsThreeExtensions) {
  TsgPictureRegistry registry;
  RegisterDwgImage(registry);
  ASSERT_NE(registry.FindByFileName("C:/templates/Init.dll"), nullptr);
  EXPECT_EQ(registry.FindByFileName("a.DWG")->Description, "AutoCAD DWG");
  EXPECT_EQ(registry.FindByFileName("a.dwt")->Description, "AutoCAD DWT");
  EXPECT_EQ(registry.FindByFileName("a.dxf"), nullptr);
  EXPECT_EQ(registry.FindByFileName("noextension"), nullptr);
  UnregisterDwgImage(registry);
  EXPECT_EQ(registry.FindByFileName("a.dwg"), nullptr);
}

TEST(DwgImage, TemplateNamedDllLoadsThroughTheRegistry) {
  const std::filesystem::path path = kDwgDir / "example_2000.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  TsgPictureRegistry registry;
  RegisterDwgImage(registry);
  const TsgPictureRegistry::Format* format = registry.FindByFileName("Init.dll");
  ASSERT_NE(format, nullptr);
  std::unique_ptr<TsgDWGImage> image = format->Create();
  std::vector<int> percents;
  std::vector<int> stages;
  image->SetOnProgress([&](int stage, int percent) {
    stages.push_back(stage);
    percents.push_back(percent);
  });
  std::ifstream in(path, std::ios::binary);
  image->LoadFromStream(in);
  EXPECT_FALSE(image->Converter()->IsLoading());
  EXPECT_EQ(image->Converter()->HeadVar().Version, acR2000);
  EXPECT_LT(image->Extents().TopLeft.X, image->Extents().BottomRight.X);
  ASSERT_GE(percents.size(), 3u);
  EXPECT_EQ(stages.front(), 0);
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(stages.back(), 2);
  EXPECT_LE(percents.back(), 100);
  EXPECT_GT(percents.back(), 50);
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_GE(percents[i], percents[i - 1]);
}

TEST(DwgImage, StopFromTheProgressEventEndsTheLoopAndKeepsWhatWasRead) {
  const std::filesystem::path path = kDwgDir / "example_2000.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  TsgDWGImage full;
  full.LoadFromFile(path.string());
  const std::size_t all = full.Converter()->GetLayout(0)->GetPaperSpaceBlock()->Children().size();

  TsgDWGImage image;
  image.LoadFromFile(path.string());  // a second load replaces the first drawing
  int calls = 0;
  image.SetOnProgress([&](int stage, int) {
    if (stage == 1 && ++calls == 200) image.StopLoading();
  });
  image.LoadFromFile(path.string());
  EXPECT_FALSE(image.Converter()->IsLoading());
  EXPECT_LT(image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->Children().size(), all);
}

// A file refused by its version, or one that passes the version check and then fails (its section
// locators point past its end): the error reaches the caller and the drawing shown stays.
TEST(DwgImage, RefusedOrDamagedFileLeavesTheDrawingShown) {
  const std::filesystem::path path = kDwgDir / "example_2000.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::ifstream in(path, std::ios::binary);
  std::string cut(512, '\0');
  in.read(cut.data(), static_cast<std::streamsize>(cut.size()));
  for (const std::string& bytes : {std::string("hello world, not a drawing"), cut}) {
    TsgDWGImage image;
    image.LoadFromFile(path.string());
    TsgDWGConverter* shown = image.Converter();
    const std::size_t count = shown->GetLayout(0)->GetPaperSpaceBlock()->Children().size();
    const TFRect extents = image.Extents();
    std::istringstream other(bytes);
    EXPECT_THROW(image.LoadFromStream(other), EdwgError);
    EXPECT_EQ(image.Converter(), shown);
    EXPECT_FALSE(shown->IsLoading());
    EXPECT_EQ(shown->GetLayout(0)->GetPaperSpaceBlock()->Children().size(), count);
    EXPECT_EQ(image.Extents().TopLeft.X, extents.TopLeft.X);
    EXPECT_EQ(image.Extents().BottomRight.Y, extents.BottomRight.Y);
  }
}

TEST(DwgImage, EmptyStreamGivesAnEmptyDrawing) {
  std::istringstream in("");
  TsgDWGImage image;
  EXPECT_NO_THROW(image.LoadFromStream(in));
  ASSERT_NE(image.Converter(), nullptr);
  EXPECT_FALSE(image.Converter()->IsLoading());
  EXPECT_EQ(image.Converter()->GetCount(csEntities), 0);
}

// A drawing path that names no regular file with bytes in it fails at once with the reader's open
// failure, and the drawing shown stays: an empty file or a device would read as an empty drawing,
// a FIFO would hold the open until some other program writes to it.
TEST(DwgImage, EmptyOrNonRegularFilesFailAtOnce) {
  const std::filesystem::path path = kDwgDir / "2000" / "Line.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  test::ScratchDir dir;
  std::ofstream(dir / "empty.dwg", std::ios::binary).flush();
  std::filesystem::create_directory(dir / "folder.dwg");
  ASSERT_EQ(::mkfifo((dir / "fifo.dwg").c_str(), 0644), 0);
  for (const std::string& name : {dir.file("empty.dwg"), dir.file("folder.dwg"), dir.file("fifo.dwg"),
                                  std::string("/dev/zero"), dir.file("missing.dwg")}) {
    SCOPED_TRACE(name);
    TsgDWGImage image;
    image.LoadFromFile(path.string());
    TsgDWGConverter* shown = image.Converter();
    auto load = std::async(std::launch::async, [&] {
      try {
        image.LoadFromFile(name);
      } catch (const EdwgError& e) {
        return std::string(e.what());
      }
      return std::string("loaded");
    });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the load waits for a writer";
      const int writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);  // lets the blocked open go
      if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(load.get(), "DWG file header is corrupted");
    EXPECT_EQ(image.Converter(), shown);
  }
}

TEST(DwgImage, OldDrawingsGoToTheR12Reader) {
  const std::filesystem::path dir = kDwgDir / "r11";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "fixtures absent: " << dir;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".dwg") continue;
    TsgDWGImage image;
    image.LoadFromFile(entry.path().string());
    EXPECT_EQ(image.Converter()->HeadVar().Version, acR12) << entry.path();
    EXPECT_FALSE(image.Millimetres());
    return;
  }
  GTEST_SKIP() << "no R11 drawing";
}

// --- file header

// The first 25 bytes of an R13-to-2000 drawing (no locators) or of a 2004 one.
std::vector<std::uint8_t> FileHead(const char* version, int code_page, std::uint8_t byte18 = 0) {
  std::vector<std::uint8_t> head(25, 0);
  std::memcpy(head.data(), version, 6);
  head[0x13] = static_cast<std::uint8_t>(code_page);
  head[0x14] = static_cast<std::uint8_t>(code_page >> 8);
  head[0x18] = byte18;
  return head;
}

TEST(DwgReaderHeader, CodePageNumbersMapToWindowsCodePages) {
  const std::pair<int, int> cases[] = {{30, 1252}, {40, 949}, {38, 932}, {44, 1258}, {31, 0}, {61, 0}, {0, 0}};
  for (const auto& [number, expected] : cases) {
    SCOPED_TRACE(number);
    std::istringstream in(Bytes(FileHead("AC1015", number)));
    TsgDWGConverter conv;
    TdwgReader reader(conv, in);
    reader.SetVersion(acR2000);
    // The code page is taken before anything else; a file without sections is then refused.
    EXPECT_THROW(reader.ReadFile(), EdwgError);
    EXPECT_EQ(conv.GetCodePage(), expected);
  }
}

TEST(DwgReaderHeader, PasswordProtectedDrawingIsRefusedFirst) {
  std::vector<std::uint8_t> file = FileHead("AC1018", 30, 1);
  file.resize(0x200, 0);
  std::istringstream in(Bytes(file));
  TsgDWGConverter conv;
  TdwgReader reader(conv, in);
  reader.SetVersion(acR2004);
  try {
    reader.ReadFile();
    ADD_FAILURE() << "read";
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "Encrypted by password");
  }
}

TEST(DwgReaderHeader, SignedAndTimeStampedDrawingsLoad) {
  const std::filesystem::path path = kDwgDir / "example_2004.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::ifstream in(path, std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(original[0x18], 0);
  TsgDWGImage plain;
  plain.LoadFromFile(path.string());
  const std::size_t count = plain.Converter()->GetLayout(0)->GetPaperSpaceBlock()->Children().size();
  for (const char flags : {'\x10', '\x20', '\x30'}) {
    std::string bytes = original;
    bytes[0x18] = flags;
    std::istringstream signed_file(bytes);
    TsgDWGImage image;
    image.LoadFromStream(signed_file);
    EXPECT_EQ(image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->Children().size(), count) << int{flags};
  }
  std::string encrypted = original;
  encrypted[0x18] = '\x11';
  std::istringstream encrypted_file(encrypted);
  TsgDWGImage image;
  try {
    image.LoadFromStream(encrypted_file);
    ADD_FAILURE() << "read";
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "Encrypted by password");
  }
}

TEST(DwgReaderHeader, LocatorsBeyondTheFileAreCorrupt) {
  std::vector<std::uint8_t> file = FileHead("AC1015", 30);
  file[0x15] = 200;  // 200 locators of 9 bytes, none present
  std::istringstream in(Bytes(file));
  TsgDWGConverter conv;
  TdwgReader reader(conv, in);
  reader.SetVersion(acR2000);
  EXPECT_THROW(reader.ReadFile(), EdwgError);
}

// --- object map

// One block of the object map: its size, the pairs (one byte of handle increment, one of offset
// increment), and the CRC of both, most significant byte first (`crc` replaces it when given).
std::vector<std::uint8_t> MapBlock(const std::vector<std::pair<std::uint8_t, std::int8_t>>& pairs,
                                   std::optional<std::uint16_t> crc = std::nullopt) {
  std::vector<std::uint8_t> out(2);
  for (const auto& [dh, dl] : pairs) {
    out.push_back(dh);
    out.push_back(static_cast<std::uint8_t>(dl < 0 ? ((-dl) & 0x3F) | 0x40 : dl & 0x3F));
  }
  out[0] = static_cast<std::uint8_t>(out.size() >> 8);
  out[1] = static_cast<std::uint8_t>(out.size());
  const std::uint16_t check = crc.value_or(DwgCrc16(out.data(), out.size()));
  out.push_back(static_cast<std::uint8_t>(check >> 8));
  out.push_back(static_cast<std::uint8_t>(check));
  return out;
}

std::vector<std::uint8_t> Joined(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::size_t MapCountOf(const std::vector<std::uint8_t>& section) {
  std::istringstream in(Bytes(section));
  TsgDWGConverter conv;
  TdwgReader reader(conv, in);
  reader.SetVersion(acR2000);
  reader.ReadObjMap(0, static_cast<std::int64_t>(section.size()));
  return reader.MapCount();
}

TEST(DwgReaderMap, BlockOfSizeTwoEndsTheMap) {
  const std::vector<std::uint8_t> section =
      Joined({MapBlock({{1, 30}, {2, 5}, {1, -3}}), MapBlock({{7, 40}}), MapBlock({}),
              {0x00, 0x06, 0x05, 0x05, 0x01, 0x01}});  // after the end: ignored
  EXPECT_EQ(MapCountOf(section), 4u);
}

// Each block's CRC covers its size and its pairs. One damaged block among blocks that match theirs
// loses the objects it locates, which are left out and counted; damage that moves the blocks or
// ends the map early fails the load with a message that names the map. A map that stores every
// CRC as 0 carries none and is read as it is.
TEST(DwgReaderMap, EveryBlockIsCheckedUnlessTheMapCarriesNoCheckValues) {
  const std::vector<std::uint8_t> first = MapBlock({{1, 30}, {2, 5}, {1, -3}});
  const std::vector<std::uint8_t> second = MapBlock({{7, 40}});
  const std::vector<std::uint8_t> end = MapBlock({});
  std::vector<std::uint8_t> pairDamaged = first;
  pairDamaged[3] ^= 0x04;
  std::vector<std::uint8_t> mergedPairs = first;  // a handle's last byte reads as going on
  mergedPairs[4] ^= 0x80;
  std::vector<std::uint8_t> crcDamaged = second;
  crcDamaged.back() ^= 0x80;
  std::vector<std::uint8_t> endDamaged = end;
  endDamaged[2] ^= 0x01;
  const std::vector<std::uint8_t> shortened = MapBlock({{1, 30}, {2, 5}});  // its size ends a pair early
  std::vector<std::uint8_t> sizeDamaged = first;
  sizeDamaged[1] = shortened[1];
  const struct {
    const char* what;
    std::vector<std::uint8_t> section;
    bool fails;
    std::size_t mapped;   // the objects the map keeps
    std::int64_t leftOut;  // and those it leaves out
  } cases[] = {
      {"sound", Joined({first, second, end}), false, 4, 0},
      {"a pair's byte", Joined({pairDamaged, second, end}), false, 1, 3},
      {"two pairs run together", Joined({mergedPairs, second, end}), false, 1, 3},
      {"a block's CRC", Joined({first, crcDamaged, end}), false, 3, 1},
      {"the closing block's CRC: nothing lost", Joined({first, second, endDamaged}), false, 4, 0},
      {"two blocks", Joined({pairDamaged, crcDamaged, end}), true, 0, 0},
      {"the only block of objects", Joined({pairDamaged, end}), true, 0, 0},
      {"a block's size", Joined({sizeDamaged, second, end}), true, 0, 0},
      {"a block's size made 0, ending the map early", Joined({{0x00, 0x00}, {first.begin() + 2, first.end()}, second, end}), true, 0, 0},
      {"a block's CRC cut off", Joined({first, {second.begin(), second.end() - 2}}), true, 0, 0},
      {"the closing block's CRC cut off: nothing lost", Joined({first, second, {0x00, 0x02}}), false, 4, 0},
      {"no check values", Joined({MapBlock({{1, 30}, {2, 5}, {1, -3}}, 0), MapBlock({{7, 40}}, 0), MapBlock({}, 0)}), false, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(Bytes(c.section));
    TsgDWGConverter conv;
    TdwgReader reader(conv, in);
    reader.SetVersion(acR2000);
    if (c.fails) {
      try {
        reader.ReadObjMap(0, static_cast<std::int64_t>(c.section.size()));
        ADD_FAILURE() << "the map was read";
      } catch (const EdwgError& e) {
        EXPECT_STREQ(e.what(), "DWG object map is corrupted");
      }
    } else {
      reader.ReadObjMap(0, static_cast<std::int64_t>(c.section.size()));
      EXPECT_EQ(reader.MapCount(), c.mapped);
      EXPECT_EQ(reader.SkippedObjects(), c.leftOut);
    }
  }
}

TEST(DwgReaderMap, BlockLargerThanTheSectionIsCorrupt) {
  const std::vector<std::uint8_t> section = {0x40, 0x00, 0x01, 0x01};
  std::istringstream in(Bytes(section));
  TsgDWGConverter conv;
  TdwgReader reader(conv, in);
  reader.SetVersion(acR2000);
  EXPECT_THROW(reader.ReadObjMap(0, 4), EdwgError);
}

// --- classes

// The classes section of 2000: sentinel, size, the records, the CRC of size and records, the end
// sentinel, then bytes that belong to no section.
std::vector<std::uint8_t> ClassesSection(const EntityBits& records) {
  std::vector<std::uint8_t> data = records.bytes();
  data.resize(data.size() + 14, 0);  // zero bits the reader takes for one record of class 0
  std::vector<std::uint8_t> out = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                   0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
  const std::uint32_t size = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  out.insert(out.end(), data.begin(), data.end());
  const std::uint16_t crc = DwgCrc16(out.data() + 16, out.size() - 16);
  out.push_back(static_cast<std::uint8_t>(crc));
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  out.insert(out.end(), {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A, 0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75});
  out.resize(out.size() + 20, 0);
  return out;
}

void ClassRecord(EntityBits& bits, int number, const std::string& dxf_name, int item_class_id) {
  bits.bs(number).bs(0).tv("ObjectDBX Classes").tv("AcDbSomething").tv(dxf_name).b(0).bs(item_class_id);
}

TEST(DwgReaderClasses, NamesMapToKindCodes) {
  EntityBits bits;
  ClassRecord(bits, 500, "lwpolyline", 498);
  ClassRecord(bits, 501, "ARC_DIMENSION", 498);
  ClassRecord(bits, 502, "DICTIONARYVAR", 499);
  ClassRecord(bits, 503, "ImageDef", 499);
  ClassRecord(bits, 77, "HATCH", 498);  // below 500: ignored
  const std::vector<std::uint8_t> section = ClassesSection(bits);
  std::istringstream in(Bytes(section));
  TsgDWGConverter conv;
  TdwgReader reader(conv, in);
  reader.SetVersion(acR2000);
  reader.ReadClasses(0, static_cast<std::int64_t>(section.size()));
  EXPECT_EQ(reader.VarCode(500), 77);
  EXPECT_EQ(reader.VarCode(501), 83);
  EXPECT_EQ(reader.VarCode(502), 502);
  EXPECT_EQ(reader.VarCode(503), 55);
  EXPECT_EQ(reader.VarCode(504), 504);
  EXPECT_EQ(reader.VarCode(19), 19);
  // The fixed codes of images and image definitions make no object; 498 is a proxy.
  EXPECT_EQ(reader.NewObject(55), nullptr);
  EXPECT_EQ(reader.NewObject(54), nullptr);
  EXPECT_EQ(reader.NewObject(502), nullptr);
}

// Objects of the classes a damaged section does not name would be lost or read as other kinds:
// a section that fails its sentinels, its size or its CRC fails the load by name.
TEST(DwgReaderClasses, ADamagedFrameFailsTheLoad) {
  EntityBits bits;
  ClassRecord(bits, 500, "LWPOLYLINE", 498);
  const std::vector<std::uint8_t> sound = ClassesSection(bits);
  const std::size_t end = sound.size() - 20;  // after the end sentinel
  const struct {
    const char* what;
    std::size_t at;
    std::uint8_t mask;
  } cases[] = {{"sound", 0, 0},          {"start sentinel", 3, 0xFF},     {"size", 16, 0x01},
               {"size beyond", 19, 0x80}, {"a record", 30, 0x04},         {"CRC", end - 18, 0x10},
               {"end sentinel", end - 1, 0x02}, {"after the section", end + 3, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> section = sound;
    section[c.at] ^= c.mask;
    std::istringstream in(Bytes(section));
    TsgDWGConverter conv;
    TdwgReader reader(conv, in);
    reader.SetVersion(acR2000);
    const bool intact = c.mask == 0 || c.at >= end;
    try {
      reader.ReadClasses(0, static_cast<std::int64_t>(section.size()));
      EXPECT_TRUE(intact);
      EXPECT_EQ(reader.VarCode(500), 77);
    } catch (const EdwgError& e) {
      EXPECT_FALSE(intact);
      EXPECT_STREQ(e.what(), "DWG classes section is corrupted");
    }
  }
}

TEST(DwgKinds, ClassNameTable) {
  const std::tuple<const char*, int, int> cases[] = {
      {"LWPOLYLINE", 499, 77}, {"hatch", 498, 78},        {"Layout", 499, 82},     {"IMAGE", 498, 54},
      {"IMAGEDEF", 499, 55},   {"SORTENTSTABLE", 499, 58}, {"OLE2FRAME", 498, 74}, {"ACAD_TABLE", 498, 84},
      {"WIPEOUT", 498, 85},    {"WIPEOUTVARIABLES", 499, 86}, {"MULTILEADER", 498, 83}, {"XRECORD", 499, 0},
  };
  for (const auto& [name, id, code] : cases) EXPECT_EQ(DwgClassCode(name, id), code) << name;
}

// --- common entity data

struct EntityFixture {
  EntityFixture() : reader(conv, empty) {
    conv.SetLoading(true, nullptr);
    conv.SetLoading(false, nullptr);  // the standard line types
  }
  TsgDWGConverter conv;
  std::istringstream empty;
  TdwgReader reader;
};

// Reads `bits` as the common data of a line with handle 0x40.
std::unique_ptr<TdwgEntity> ReadLine(EntityFixture& f, TsgDWGVersion version, const EntityBits& bits,
                                     bool* at_marker = nullptr) {
  auto e = std::make_unique<TdwgEntity>(version);
  e->Reader = &f.reader;
  e->Handle = 0x40;
  e->Entity = new TsgDXFLine();
  e->Entity->SetHandle(0x40);
  dwgtest::BitSource src(bits);
  e->ReadData(src.cursor);
  if (at_marker != nullptr) *at_marker = src.AtMarker();
  return e;
}

TEST(DwgEntityData, R2000FieldsInOrder) {
  struct Case {
    int mode;
    int nolinks;
    int color;
    int ltflags;
    int invisibility;
  };
  const Case cases[] = {{2, 1, 5, 0, 0}, {1, 0, 256, 1, 1}, {0, 0, 0, 2, 2}, {2, 1, 7, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.ltflags * 10 + c.nolinks);
    EntityFixture f;
    EntityBits bits;
    bits.b(0).bb(c.mode).bl(1).b(c.nolinks).bs(c.color).bd(2.5).bb(c.ltflags).bb(0).bs(c.invisibility).rc(5);
    if (c.mode == 0) bits.h(4, 0x20);
    bits.h(4, 0x99).h(3, 0);  // one reactor, then the extension dictionary
    if (c.nolinks == 0) bits.h(4, 0x3F).h(4, 0x60);
    bits.h(5, 0x10);
    if (c.ltflags == 3) bits.h(5, 0x14);
    bits.marker();
    bool atMarker = false;
    std::unique_ptr<TdwgEntity> e = ReadLine(f, acR2000, bits, &atMarker);
    EXPECT_TRUE(atMarker);
    EXPECT_EQ(e->EntityMode, c.mode);
    EXPECT_EQ(e->OwnerHandle, c.mode == 0 ? 0x20u : 0u);
    EXPECT_EQ(e->NextHandle, c.nolinks != 0 ? 0x41u : 0x60u);  // own handle + 1 without links
    EXPECT_EQ(e->ColorNumber, c.color);
    EXPECT_EQ(e->LayerHandle, 0x10u);
    EXPECT_EQ(e->LTypeHandle, c.ltflags == 3 ? 0x14u : 0u);
    EXPECT_DOUBLE_EQ(e->Entity->GetLineTypeScale(), 2.5);
    EXPECT_EQ(e->Entity->GetVisibility(), c.invisibility != 1);
    EXPECT_DOUBLE_EQ(e->Entity->GetLineWeight(), 0.18);  // index 5

    e->References(f.reader);
    TsgDXFLineType* lt = e->Entity->GetLineType();
    switch (c.ltflags) {
      case 1: ASSERT_NE(lt, nullptr); EXPECT_EQ(lt->GetName(), "BYBLOCK"); break;
      case 2: ASSERT_NE(lt, nullptr); EXPECT_EQ(lt->GetName(), "CONTINUOUS"); break;
      default: EXPECT_EQ(lt, nullptr);  // by layer, or a handle that names nothing
    }
    EXPECT_EQ(e->Entity->GetColor(), TsgDXFConverter::IntToColor(c.color));
    delete e->Entity;
  }
}

TEST(DwgEntityData, LayerHandleOfAnotherReferenceCodeIsDropped) {
  EntityFixture f;
  EntityBits bits;
  bits.b(0).bb(2).bl(0).b(1).bs(256).bd(1.0).bb(0).bb(0).bs(0).rc(0).h(3, 0).h(4, 0x10).marker();
  bool atMarker = false;
  std::unique_ptr<TdwgEntity> e = ReadLine(f, acR2000, bits, &atMarker);
  EXPECT_TRUE(atMarker);
  EXPECT_EQ(e->LayerHandle, 0u);
  delete e->Entity;
}

TEST(DwgEntityData, R2004ColourFlagsAndNoChain) {
  struct Case {
    int raw;
    int expected;
    bool trueColour;
    bool transparency;
  };
  const Case cases[] = {{0x8000 | 5, 5, true, false},
                        {256, 256, false, false},
                        {0x2000 | 3, 3, false, true},
                        {0xA000 | 0x10C, 12, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EntityFixture f;
    EntityBits bits;
    bits.b(0).bb(2).bl(0).b(1).bs(c.raw);
    if (c.transparency) bits.bl(0x03000080);
    if (c.trueColour) bits.bl(0xC2FF0000);
    bits.bd(1.0).bb(0).bb(0).bs(0).rc(0).h(5, 0x10).marker();
    bool atMarker = false;
    std::unique_ptr<TdwgEntity> e = ReadLine(f, acR2004, bits, &atMarker);
    EXPECT_TRUE(atMarker);
    EXPECT_EQ(e->ColorNumber, c.expected);
    EXPECT_EQ(e->LayerHandle, 0x10u);
    EXPECT_EQ(e->NextHandle, 0u);
    delete e->Entity;
  }
}

TEST(DwgEntityData, R14KeepsItsOwnLayerAndLineTypeOrder) {
  EntityFixture f;
  EntityBits bits;
  // Graphics present: 3 bytes skipped by their RL length.
  bits.b(1).rl(3).rc(1).rc(2).rc(3).rl(999).bb(2).bl(0).b(1).b(1).bs(1).bd(1.0).bs(0);
  bits.h(3, 0).h(5, 0x10).marker();
  bool atMarker = false;
  std::unique_ptr<TdwgEntity> e = ReadLine(f, acR14, bits, &atMarker);
  EXPECT_TRUE(atMarker);
  EXPECT_EQ(e->LayerHandle, 0x10u);
  EXPECT_EQ(e->LTypeHandle, 0u);
  EXPECT_EQ(e->NextHandle, 0x41u);  // no links: the own handle + 1
  delete e->Entity;
}

TEST(DwgEntityData, R2010GraphicsLengthIsABitLongLong) {
  EntityFixture f;
  auto e = std::make_unique<TdwgEntity>(acR2010);
  e->Reader = &f.reader;
  e->Handle = 0x40;
  e->Entity = new TsgDXFLine();
  // Graphics of two bytes (BLL: three bits of byte count, then the bytes), then the common data
  // with the face visual style flag set.
  EntityBits data;
  data.b(1).b(0).b(1).b(0).rc(2).rc(0).rc(0xEE).rc(0xEE);
  data.bb(2).bl(0).b(1).bs(256).bd(1.0).bb(0).bb(0).rc(0).bb(0).b(0).b(1).b(0).bs(0).rc(0).marker();
  dwgtest::BitSource main(data);
  // From 2007 on the handles come from their own stream.
  EntityBits handles;
  handles.h(5, 0x10).h(5, 0x77).marker();
  dwgtest::BitSource hnd(handles);
  e->HndCursor = hnd.cursor;
  e->ReadData(main.cursor);
  EXPECT_TRUE(main.AtMarker());
  EXPECT_EQ(ReadRawChar(e->HndCursor), 0xA5);
  EXPECT_EQ(e->LayerHandle, 0x10u);
  delete e->Entity;
}

TEST(DwgEntityData, OwnerBySpaceMode) {
  TsgDWGConverter conv;
  std::istringstream empty;
  TdwgReader reader(conv, empty);
  for (int mode : {1, 2}) {
    TdwgEntity e(acR2000);
    e.EntityMode = static_cast<std::uint8_t>(mode);
    e.NextHandle = 0x55;
    TsgDXFEntity* owner = e.GetOwner(reader);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner, conv.GetLayout(mode == 1 ? 1 : 0)->GetPaperSpaceBlock());
    EXPECT_EQ(reader.NextHandle(), 0x55u);
  }
}

TEST(DwgEntityData, ExtendedDataItemsWalkToTheEnd) {
  EntityBits bits;
  bits.rc(0).rc(3).rs(1252).rc('A').rc('B').rc('C');
  bits.rc(70).rs(42);
  bits.rc(10).rd3(1.0, 2.0, 3.0);
  bits.rc(5).rc(0).rc(0).rc(0).rc(0).rc(0).rc(0).rc(0x01).rc(0x2C);
  bits.rc(40).rd(0.5);
  bits.rc(4).rc(2).rc(0xAA).rc(0xBB);
  bits.rc(71).rl(100000);
  bits.rc(40);  // cut short: ends the walk
  dwgtest::BitSource src(bits);
  const std::uint64_t end = bits.size();
  TdwgXDataItem item;
  std::vector<int> codes;
  while (ReadDwgXDataItem(acR2000, src.cursor, end, item)) {
    codes.push_back(item.Code);
    if (item.Code == 0) {
      EXPECT_EQ(item.Text, "ABC");
    }
    if (item.Code == 70) {
      EXPECT_EQ(item.Integer, 42);
    }
    if (item.Code == 10) {
      EXPECT_DOUBLE_EQ(item.Point.Z, 3.0);
    }
    if (item.Code == 5) {
      EXPECT_EQ(item.Handle, 0x12Cu);
    }
    if (item.Code == 40) {
      EXPECT_DOUBLE_EQ(item.Real, 0.5);
    }
    if (item.Code == 71) {
      EXPECT_EQ(item.Integer, 100000);
    }
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 70, 10, 5, 40, 4, 71}));
}

// --- header variables

TEST(DwgHeaderVars, MeasurementAndTemplateSections) {
  // Measurement section (up to 2000): a 32-bit value; template section (2004 on): an RS length,
  // that many UTF-16 characters and an RS measurement.
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool templ;
    int expected;
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, false, 1},
      {{0, 0, 0, 0}, false, 0},
      {{2, 0, 'A', 0, 'B', 0, 1, 0}, true, 1},
      {{2, 0, 'A', 0, 'B', 0, 0, 0}, true, 0},
      // An empty description: the measurement word follows the length directly.
      {{0, 0, 1, 0}, true, 1},
      {{0, 0, 0, 0}, true, 0},
      // The measurement word would lie beyond the section: nothing is read.
      {{2, 0, 'A', 0, 'B', 0}, true, 0},
  };
  for (const Case& c : cases) {
    std::istringstream in(Bytes(c.bytes));
    TsgDWGConverter conv;
    TdwgReader reader(conv, in);
    reader.SetVersion(c.templ ? acR2007 : acR2000);
    if (c.templ) {
      reader.ReadTemplate(0, static_cast<std::int64_t>(c.bytes.size()));
    } else {
      reader.ReadMeasurement(0);
    }
    EXPECT_EQ(conv.HeadVar().Measurement, c.expected) << c.bytes.size();
  }
}

TEST(DwgHeaderVars, ArrowNamesOfOldDrawings) {
  EXPECT_EQ(DwgArrowKindByName("dot", 0), 3);
  EXPECT_EQ(DwgArrowKindByName("_DOT", 0), 3);
  EXPECT_EQ(DwgArrowKindByName("_Dot", 255), 3);
  EXPECT_EQ(DwgArrowKindByName("MYARROW", 255), 255);
  EXPECT_EQ(DwgArrowKindByName("", 0), 0);
}

}  // namespace
}  // namespace quorvi
