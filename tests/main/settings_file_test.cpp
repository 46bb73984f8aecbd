// The settings file laid into the program folder by the build.
#include <QProcess>
#include <fstream>
#include <iterator>

#include "main_test_support.h"
#include "platform/codepage.h"
#include "platform/ini.h"

namespace quorvi::test {
namespace {

// Reads the bytes unchanged, in binary mode, so the comparisons below see the CRLF endings and
// CP949 bytes exactly as written.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the install program on the shipped source and the target; QProcess::execute returns the
// exit code, which is 0 on success.
int Install(const std::filesystem::path& target) {
  return QProcess::execute(QStringLiteral(QUORVI_INSTALL_CFG),
                           {QStringLiteral(QUORVI_CFG_SOURCE), QString::fromStdString(target.string())});
}

TEST(ShippedSettings, WrittenInCp949OnlyWhereNoneIsThere) {
  TempDir folder;
  const auto target = folder / "Quorvi.cfg";
  ASSERT_EQ(Install(target), 0);
  const std::string written = ReadAll(target);
  // The written file, turned back into UTF-8, must equal the source with every line ending made
  // CRLF: "a\r\nb\n" becomes "a\r\nb\r\n".
  EXPECT_EQ(to_utf8(written), [] {
    std::string text = ReadAll(QUORVI_CFG_SOURCE);
    std::string crlf;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    return crlf;
  }());
  EXPECT_EQ(read_profile_string(target, "NETWORKRTK_CHK", "1", "?"), cp949("관측 전 수신기 및 안테나 상태 점검"));

  // A user's saved limits survive the next build.
  ASSERT_TRUE(write_profile_string(target, "PUBLIC_CP", "PDOP", "2.0"));
  const std::string saved = ReadAll(target);
  // A second install onto an existing file must leave it byte for byte as the user saved it.
  ASSERT_EQ(Install(target), 0);
  EXPECT_EQ(ReadAll(target), saved);
}

}  // namespace
}  // namespace quorvi::test
