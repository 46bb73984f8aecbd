// The exceptions of the DWG reader. Every failure of the reader reaches the caller as one of these,
// carrying a fixed English message; the reader never shows a message itself.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quorvi {

// Fixed messages of the reader.
inline constexpr const char* kDwgHeaderCorrupted = "DWG file header is corrupted";
inline constexpr const char* kDwgObjectMapCorrupted = "DWG object map is corrupted";
inline constexpr const char* kDwgDecompressError =
    "Unexpected error has occurred while DWG file decompressing";
inline constexpr const char* kDwg2007HeaderError = "Error in DWG 2007 header";
inline constexpr const char* kDwgEncryptedByPassword = "Encrypted by password";
inline constexpr const char* kDwgRSDecoderError = "RS decoder error. DWG file is corrupted!";
inline constexpr const char* kDwgRSBlockSizeError = "Block size error";
// Sections whose damage would change the drawing without a word: each fails the load by name.
inline constexpr const char* kDwgHeaderVarsCorrupted = "DWG header variables section is corrupted";
inline constexpr const char* kDwgClassesCorrupted = "DWG classes section is corrupted";
inline constexpr const char* kDwgPageMapCorrupted = "DWG page map is corrupted";
inline constexpr const char* kDwgSectionMapCorrupted = "DWG section map is corrupted";
inline constexpr const char* kDwgSectionPageCorrupted = "DWG section page is corrupted";

// An error of the DWG reader.
class EdwgError : public std::runtime_error {
 public:
  explicit EdwgError(const std::string& message) : std::runtime_error(message) {}
};

// An error of the Reed-Solomon decoder of 2007 drawings.
class EsgRSCoderError : public std::runtime_error {
 public:
  explicit EsgRSCoderError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvi
