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
