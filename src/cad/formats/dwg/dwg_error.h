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
// The objects: a damaged table entry or block header (or, where the objects carry no check values,
// any damaged object) fails the load. From 2004 on the message names the page when the damage lies
// in a data page that failed its own check value.
inline constexpr const char* kDwgObjectsCorrupted = "DWG objects section is corrupted";
// A data page of 2004 to 2010 that fails its check value, by the section it belongs to.
inline constexpr const char* kDwgHeaderVarsPageCorrupted = "DWG header variables section page is corrupted";
inline constexpr const char* kDwgClassesPageCorrupted = "DWG classes section page is corrupted";
inline constexpr const char* kDwgObjectMapPageCorrupted = "DWG object map section page is corrupted";
inline constexpr const char* kDwgObjectsPageCorrupted = "DWG objects section page is corrupted";
inline constexpr const char* kDwgTemplatePageCorrupted = "DWG template section page is corrupted";

// The start of the message for a file whose version text names R12 or older while the file is laid
// out as a later version (a damaged version text); the text follows in double quotes.
inline constexpr const char* kDwgVersionNotTheFiles = "DWG version ID is not one the reader knows for a file laid out as R13 or later:";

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
