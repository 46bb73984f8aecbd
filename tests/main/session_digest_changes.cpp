/*
 * Turns each session output (a page image, a written file or a text) into a SHA-256 hex digest,
 * and keeps every output whose digest differs from the fixture's in a folder that is emptied at
 * construction. OutputDigest gives the digest. DigestChanges::Keep compares it with the expected
 * one, saves the output as a PNG, a file copy or a text file, and writes a listing of name,
 * expected and actual beside it. KeepUnproduced records an expected output that never appeared,
 * and count_ counts both kinds. The folder is made only when the first change is kept, so a run
 * with no changes leaves none.
 */
#include "session_digest_changes.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace quorvi::test {

namespace {

std::string Sha256(std::string_view bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

std::string ImageDigest(const QImage& page) {
  // Converting to ARGB32 first makes one picture hash alike whatever format it came in. The size
  // text (e.g. "800x600") goes in before the rows, so equal bytes at different widths still
  // differ.
  const QImage image = page.convertToFormat(QImage::Format_ARGB32);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const std::string size = std::to_string(image.width()) + "x" + std::to_string(image.height());
  hash.addData(QByteArrayView(size.data(), static_cast<qsizetype>(size.size())));
  for (int y = 0; y < image.height(); ++y) {
    // Only width*4 bytes of each scan line are hashed, so any padding at the row's end never
    // counts.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                static_cast<qsizetype>(image.width()) * 4));
  }
  return hash.result().toHex().toStdString();
}

std::string FileDigest(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable file digests as the word "missing", which no hex digest can equal.
  if (!in) return "missing";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Sha256(bytes.str());
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

constexpr const char* kListing = ".digests.txt";

}  // namespace

std::string OutputDigest(const SessionOutput& output) {
  if (const auto* page = std::get_if<PageOutput>(&output)) return ImageDigest(page->image);
  if (const auto* file = std::get_if<FileOutput>(&output)) return FileDigest(file->path);
  return Sha256(std::get<TextOutput>(output).text);
}

DigestChanges::DigestChanges(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  // remove_all reports no error for a folder that is not there; leftovers of an earlier run are
  // cleared.
  std::filesystem::remove_all(folder_, ec);
  if (ec) ADD_FAILURE() << "could not empty " << folder_ << ": " << ec.message();
}

bool DigestChanges::MakeFolder() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) ADD_FAILURE() << "could not make " << folder_ << ": " << ec.message();
  return !ec;
}

std::filesystem::path DigestChanges::Stem(const std::string& name, const std::string& extension) {
  std::string flat = name;
  std::replace(flat.begin(), flat.end(), '/', '-');
  // Two names may flatten alike ("a/b-c", "a-b/c"): the later one gets a number, never the
  // earlier one's place.
  for (int n = 1;; ++n) {
    const std::filesystem::path stem = folder_ / (n == 1 ? flat : flat + "~" + std::to_string(n));
    if (!std::filesystem::exists(stem.string() + extension) && !std::filesystem::exists(stem.string() + kListing)) {
      return stem;
    }
  }
}

bool DigestChanges::Keep(const std::string& name, const std::optional<std::string>& expected,
                         const std::string& actual, const SessionOutput& output) {
  // An expected value absent from the fixture (nullopt) never equals a string, so such an output
  // is always kept.
  if (expected == actual) return false;
  ++count_;
  // The change still counts and true is returned when the folder cannot be made; the failure is
  // already reported.
  if (!MakeFolder()) return true;
  std::string extension = ".txt";
  const auto* file = std::get_if<FileOutput>(&output);
  if (std::holds_alternative<PageOutput>(output)) {
    extension = ".png";
  } else if (file != nullptr) {
    // "…/project.ZQJ" keeps its name; "…/survey-book" of a .dxf file gets the extension.
    extension = file->path.extension().string();
    // "run/project.ZQJ" of a .ZQJ file clears the extension, giving "run-project.ZQJ".
    if (EndsWith(name, extension)) extension.clear();
  }
  const std::filesystem::path stem = Stem(name, extension);
  const std::filesystem::path target = stem.string() + extension;
  bool written = true;
  std::error_code ec;
  if (const auto* page = std::get_if<PageOutput>(&output)) {
    written = page->image.save(QString::fromStdString(target.string()), "PNG");
  } else if (file != nullptr) {
    // A file the session did not write has nothing to show; its listing says "missing".
    if (std::filesystem::exists(file->path)) written = std::filesystem::copy_file(file->path, target, ec);
  } else {
    const std::string& text = std::get<TextOutput>(output).text;
    // Binary mode writes the text's bytes exactly, with no line-end translation.
    std::ofstream out(target, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    written = out.good();
  }
  if (!written) ADD_FAILURE() << "could not write " << target;
  // The listing is written even when the copy failed, so the digests can still be read.
  WriteListing(stem, name, expected.value_or("(not in the fixture)"), actual);
  return true;
}

void DigestChanges::KeepUnproduced(const std::string& name, const std::string& expected) {
  ++count_;
  // An empty extension makes Stem check only the listing name.
  if (MakeFolder()) WriteListing(Stem(name, ""), name, expected, "(not produced)");
}

void DigestChanges::WriteListing(const std::filesystem::path& stem, const std::string& name,
                                 const std::string& expected, const std::string& actual) {
  const std::filesystem::path path = stem.string() + kListing;
  std::ofstream out(path, std::ios::binary);
  out << "output   " << name << "\nexpected " << expected << "\nactual   " << actual << '\n';
  if (!out.good()) ADD_FAILURE() << "could not write " << path;
}

}  // namespace quorvi::test
