// The outputs of the scripted session by their digests, and those whose digest differs from the
// fixture written out whole into a folder, so that a person sees what a rewrite of the fixture
// would accept before making it.
#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace quorvi::test {

// One output as the session keeps it: a printed page, a file a command wrote, or a text (the
// messages shown).
struct PageOutput {
  QImage image;
};
struct FileOutput {
  std::filesystem::path path;
};
struct TextOutput {
  std::string text;
};
using SessionOutput = std::variant<PageOutput, FileOutput, TextOutput>;

// SHA-256 in hex: of a page, its size and pixels (never the padding at the end of a scan line);
// of a file or a text, its bytes. A file that cannot be read is "missing".
std::string OutputDigest(const SessionOutput& output);

// The folder of the changed outputs. Each gets a file named after the output ('/' becomes '-'):
// a page as PNG, a file with its bytes under its own extension, a text as .txt with its bytes as
// they were digested (CP949); and beside it "<name>.digests.txt" with the output's name, the
// expected digest and the actual one.
class DigestChanges {
 public:
  // Removes what an earlier run left in the folder; the folder is made again at the first change,
  // so it is absent when everything matches.
  explicit DigestChanges(std::filesystem::path folder);

  // Writes the output and its listing when `actual` differs from `expected` (none: the output is
  // not in the fixture); returns whether it did.
  bool Keep(const std::string& name, const std::optional<std::string>& expected, const std::string& actual,
            const SessionOutput& output);
  // An output of the fixture that the session did not produce: its listing alone.
  void KeepUnproduced(const std::string& name, const std::string& expected);

  const std::filesystem::path& folder() const { return folder_; }
  int count() const { return count_; }

 private:
  bool MakeFolder();
  // The path of the output's files without extension, made unique in the folder.
  std::filesystem::path Stem(const std::string& name, const std::string& extension);
  void WriteListing(const std::filesystem::path& stem, const std::string& name, const std::string& expected,
                    const std::string& actual);

  std::filesystem::path folder_;
  int count_ = 0;
};

}  // namespace quorvi::test
