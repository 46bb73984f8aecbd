#include "cad/fonts/font_names.h"

#include <algorithm>
#include <array>
#include <utility>
#include <string_view>

#include "cad/fonts/font_files.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The file's base name (CP949): what follows the last '/' or '\'. A CP949 trail byte may equal
// '\' (0x5C), so two-byte characters are stepped over whole.
std::string_view BaseName(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    if (is_lead_byte(b)) {
      ++i;  // skip the trail byte, which may equal '\'
      continue;
    }
    if (b == '/' || b == '\\') start = i + 1;
  }
  return path.substr(std::min(start, path.size()));
}

// Folds ASCII letters and drops blanks: the family key fontconfig compares by.
std::string FamilyKey(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (IsBlank(c)) continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(c);
  }
  return out;
}

struct KnownFile {
  std::string_view file;  // lower case
  std::string_view face;
};

// Face names under which the usual Windows font files register. ASCII names, so they read the
// same in every code page.
constexpr std::array kKnownFiles = {
    KnownFile{"arial.ttf", "Arial"},
    KnownFile{"arialbd.ttf", "Arial Bold"},
    KnownFile{"ariali.ttf", "Arial Italic"},
    KnownFile{"arialbi.ttf", "Arial Bold Italic"},
    KnownFile{"arialuni.ttf", "Arial Unicode MS"},
    KnownFile{"times.ttf", "Times New Roman"},
    KnownFile{"timesbd.ttf", "Times New Roman Bold"},
    KnownFile{"timesi.ttf", "Times New Roman Italic"},
    KnownFile{"timesbi.ttf", "Times New Roman Bold Italic"},
    KnownFile{"cour.ttf", "Courier New"},
    KnownFile{"courbd.ttf", "Courier New Bold"},
    KnownFile{"couri.ttf", "Courier New Italic"},
    KnownFile{"courbi.ttf", "Courier New Bold Italic"},
    KnownFile{"tahoma.ttf", "Tahoma"},
    KnownFile{"tahomabd.ttf", "Tahoma Bold"},
    KnownFile{"verdana.ttf", "Verdana"},
    KnownFile{"verdanab.ttf", "Verdana Bold"},
    KnownFile{"gulim.ttc", "Gulim"},
    KnownFile{"gulim.ttf", "Gulim"},
    KnownFile{"ngulim.ttf", "New Gulim"},
    KnownFile{"dotum.ttf", "Dotum"},
    KnownFile{"batang.ttc", "Batang"},
    KnownFile{"batang.ttf", "Batang"},
    KnownFile{"gungsuh.ttf", "Gungsuh"},
    KnownFile{"malgun.ttf", "Malgun Gothic"},
    KnownFile{"malgunbd.ttf", "Malgun Gothic Bold"},
    KnownFile{"malgunsl.ttf", "Malgun Gothic Semilight"},
};

struct FaceEntry {
  std::string_view face;  // UTF-8
  TFaceClass cls;
};

// Faces that the documents and templates name, by class. Compared by FamilyKey.
constexpr std::array kFaces = {
    FaceEntry{"굴림", TFaceClass::KoreanSans},
    FaceEntry{"Gulim", TFaceClass::KoreanSans},
    FaceEntry{"새굴림", TFaceClass::KoreanSans},
    FaceEntry{"New Gulim", TFaceClass::KoreanSans},
    FaceEntry{"돋움", TFaceClass::KoreanSans},
    FaceEntry{"Dotum", TFaceClass::KoreanSans},
    FaceEntry{"맑은 고딕", TFaceClass::KoreanSans},
    FaceEntry{"Malgun Gothic", TFaceClass::KoreanSans},
    FaceEntry{"HY견고딕", TFaceClass::KoreanSans},
    FaceEntry{"HY중고딕", TFaceClass::KoreanSans},
    FaceEntry{"HY헤드라인M", TFaceClass::KoreanSans},
    FaceEntry{"HYGothic-Medium", TFaceClass::KoreanSans},
    FaceEntry{"HYGothic-Extra", TFaceClass::KoreanSans},
    FaceEntry{"한컴 고딕", TFaceClass::KoreanSans},
    FaceEntry{"함초롬돋움", TFaceClass::KoreanSans},
    FaceEntry{"Arial Unicode MS", TFaceClass::KoreanSans},
    FaceEntry{"굴림체", TFaceClass::KoreanMono},
    FaceEntry{"GulimChe", TFaceClass::KoreanMono},
    FaceEntry{"돋움체", TFaceClass::KoreanMono},
    FaceEntry{"DotumChe", TFaceClass::KoreanMono},
    FaceEntry{"바탕", TFaceClass::KoreanSerif},
    FaceEntry{"Batang", TFaceClass::KoreanSerif},
    FaceEntry{"바탕체", TFaceClass::KoreanSerif},
    FaceEntry{"BatangChe", TFaceClass::KoreanSerif},
    FaceEntry{"궁서", TFaceClass::KoreanSerif},
    FaceEntry{"Gungsuh", TFaceClass::KoreanSerif},
    FaceEntry{"궁서체", TFaceClass::KoreanSerif},
    FaceEntry{"GungsuhChe", TFaceClass::KoreanSerif},
    FaceEntry{"HY신명조", TFaceClass::KoreanSerif},
    FaceEntry{"HY견명조", TFaceClass::KoreanSerif},
    FaceEntry{"한컴바탕", TFaceClass::KoreanSerif},
    FaceEntry{"함초롬바탕", TFaceClass::KoreanSerif},
    FaceEntry{"Arial", TFaceClass::LatinSans},
    FaceEntry{"Helvetica", TFaceClass::LatinSans},
    FaceEntry{"Arial Narrow", TFaceClass::LatinSans},
    FaceEntry{"Tahoma", TFaceClass::LatinSans},
    FaceEntry{"Verdana", TFaceClass::LatinSans},
    FaceEntry{"Segoe UI", TFaceClass::LatinSans},
    FaceEntry{"Calibri", TFaceClass::LatinSans},
    FaceEntry{"MS Sans Serif", TFaceClass::LatinSans},
    FaceEntry{"Microsoft Sans Serif", TFaceClass::LatinSans},
    FaceEntry{"Times New Roman", TFaceClass::LatinSerif},
    FaceEntry{"Times", TFaceClass::LatinSerif},
    FaceEntry{"Courier New", TFaceClass::LatinMono},
    FaceEntry{"Courier", TFaceClass::LatinMono},
};

bool EndsWithWord(std::string_view s, std::string_view word, std::size_t& cut) {
  if (s.size() < word.size()) return false;
  const std::size_t at = s.size() - word.size();
  if (!ascii_iequal(s.substr(at), word)) return false;
  if (at > 0 && !IsBlank(s[at - 1])) return false;  // a whole word only
  cut = at;
  return true;
}

// True when UTF-8 text holds a Hangul syllable or jamo (U+1100-U+11FF, U+3130-U+318F,
// U+A960-U+A97F, U+AC00-U+D7AF, U+D7B0-U+D7FF).
bool HasHangul(std::string_view utf8) {
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if ((b0 & 0xF0) != 0xE0) continue;
    const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
    const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
    const char32_t cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (static_cast<char32_t>(b1 & 0x3F) << 6) |
                        static_cast<char32_t>(b2 & 0x3F);
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
        (cp >= 0xAC00 && cp <= 0xD7FF))
      return true;
  }
  return false;
}

}  // namespace

TFontFileKind FontFileKind(std::string_view name) {
  name = Trim(name);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return fkNone;
  const std::string_view ext = name.substr(dot);
  if (ascii_iequal(ext, ".ttf")) return fkTrueType;
  if (ascii_iequal(ext, ".ttc") || ascii_iequal(ext, ".otf")) return fkCollection;
  if (ascii_iequal(ext, ".shx")) return fkSHX;
  if (ext.size() == 4 && dot > 0) return fkOtherFile;
  return fkNone;
}

TFaceAndStyle SplitFaceStyle(std::string_view face_name) {
  TFaceAndStyle out;
  std::string_view s = Trim(face_name);
  // "Roman" is no style word here: it ends names such as "Times New Roman".
  static constexpr std::array<std::pair<std::string_view, TFontStyles>, 6> kWords = {{
      {"Bold", fsBold},
      {"Italic", fsItalic},
      {"Oblique", fsItalic},
      {"Regular", 0},
      {"Normal", 0},
      {"Book", 0},
  }};
  bool found = true;
  while (found) {
    found = false;
    for (const auto& [word, style] : kWords) {
      std::size_t cut = 0;
      // A face is never only a style word: "Roman" alone stays a name.
      if (EndsWithWord(s, word, cut) && cut > 0) {
        out.Style |= style;
        s = Trim(s.substr(0, cut));
        found = true;
        break;
      }
    }
  }
  out.Face = std::string(s);
  return out;
}

std::string KnownFaceNameOfFile(std::string_view font_file) {
  const std::string_view base = Trim(BaseName(Trim(font_file)));
  for (const auto& known : kKnownFiles)
    if (ascii_iequal(base, known.file)) return std::string(known.face);
  return {};
}

namespace {

// The Korean names of the faces the usual Korean font files register, beside their own (UTF-8).
struct LocalFace {
  std::string_view local;
  std::string_view face;
};
constexpr std::array kLocalFaces = {
    LocalFace{"굴림", "Gulim"},   LocalFace{"새굴림", "New Gulim"}, LocalFace{"돋움", "Dotum"},
    LocalFace{"바탕", "Batang"},  LocalFace{"궁서", "Gungsuh"},     LocalFace{"맑은 고딕", "Malgun Gothic"},
};

}  // namespace

std::string KnownFontFileOfFace(std::string_view face) {
  std::string key = FamilyKey(Trim(to_utf8(face)));
  for (const auto& local : kLocalFaces)
    if (FamilyKey(local.local) == key) key = FamilyKey(local.face);
  for (const auto& known : kKnownFiles)
    if (FamilyKey(known.face) == key) return std::string(known.file);
  return {};
}

TFaceClass ClassifyFace(std::string_view face_utf8) {
  const std::string key = FamilyKey(face_utf8);
  if (key.empty()) return TFaceClass::Unknown;
  for (const auto& entry : kFaces)
    if (FamilyKey(entry.face) == key) return entry.cls;
  // Korean faces the table does not list: any face named in Hangul ("휴먼명조", "HY그래픽",
  // "@굴림"), and the Latin names of the usual Korean faces ("HYMyeongJo-Extra"). Such a face is
  // meant for Korean text, so it is drawn by a Korean face rather than by whatever Latin face
  // fontconfig would offer for an unknown name.
  static constexpr std::array<std::string_view, 7> kSerifWords = {"명조", "바탕", "궁서", "myeongjo",
                                                                  "myungjo", "batang", "gungsuh"};
  for (std::string_view word : kSerifWords)
    if (key.find(word) != std::string::npos) return TFaceClass::KoreanSerif;
  static constexpr std::array<std::string_view, 3> kSansWords = {"gulim", "dotum", "malgun"};
  for (std::string_view word : kSansWords)
    if (key.find(word) != std::string::npos) return TFaceClass::KoreanSans;
  if (HasHangul(face_utf8)) return TFaceClass::KoreanSans;
  return TFaceClass::Unknown;
}

std::vector<std::string> SubstituteFamilies(std::string_view face_utf8) {
  switch (ClassifyFace(face_utf8)) {
    case TFaceClass::KoreanSans:
      return {"NanumGothic", "NanumBarunGothic", "NanumSquare"};
    case TFaceClass::KoreanMono:
      return {"NanumGothicCoding", "NanumGothic"};
    case TFaceClass::KoreanSerif:
      return {"NanumMyeongjo", "NanumGothic"};
    case TFaceClass::LatinSans:
      return {"Liberation Sans"};
    case TFaceClass::LatinSerif:
      return {"Liberation Serif"};
    case TFaceClass::LatinMono:
      return {"Liberation Mono"};
    case TFaceClass::Unknown:
      break;
  }
  return {};
}

std::vector<std::string> KoreanFallbackFamilies(TFaceClass cls) {
  if (cls == TFaceClass::KoreanSerif || cls == TFaceClass::LatinSerif)
    return {"NanumMyeongjo", "NanumGothic"};
  if (cls == TFaceClass::KoreanMono || cls == TFaceClass::LatinMono)
    return {"NanumGothicCoding", "NanumGothic"};
  return {"NanumGothic", "NanumBarunGothic", "NanumMyeongjo"};
}

bool SameFamily(std::string_view a_utf8, std::string_view b_utf8) {
  return FamilyKey(a_utf8) == FamilyKey(b_utf8);
}

}  // namespace quorvi
