// TsgDWGImage: the picture class of DWG drawings. It is registered for the extensions "dwg",
// "dwt" and "dll" (the template drawings beside the program are DWG files named *.dll), checks
// the version of a drawing, runs the reader of that version inside the model's loading state and
// leaves the filled TsgDWGConverter with its extents.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_converter.h"
#include "cad/geom/rect.h"

namespace quorvi {

class TsgDWGImage;

// The picture formats known to the program, by file extension (ASCII case ignored).
class TsgPictureRegistry {
 public:
  using Factory = std::function<std::unique_ptr<TsgDWGImage>()>;
  struct Format {
    std::string Extension;  // without the dot, lower case
    std::string Description;
    Factory Create;
  };
  // A later registration of an extension replaces the earlier one.
  void Register(const std::string& extension, const std::string& description, Factory create);
  void Unregister(const std::string& extension);
  // The format of a file name's extension, or none.
  const Format* FindByFileName(const std::string& file_name) const;

 private:
  std::vector<Format> formats_;
};

// Registers TsgDWGImage for "dwg" ("AutoCAD DWG"), "dwt" ("AutoCAD DWT") and "dll" ("AutoCAD
// DWG"); Unregister removes the three again.
void RegisterDwgImage(TsgPictureRegistry& registry);
void UnregisterDwgImage(TsgPictureRegistry& registry);

class TsgDWGImage {
 public:
  // The picture's progress: stage (0 start, 1 running, 2 end) and percent done.
  using ProgressEvent = std::function<void(int stage, int percent)>;

  TsgDWGImage() = default;
  virtual ~TsgDWGImage();
  TsgDWGImage(const TsgDWGImage&) = delete;
  TsgDWGImage& operator=(const TsgDWGImage&) = delete;

  // A new model (replacing the picture's current one); the picture owns it.
  TsgDWGConverter* CreateConverter();
  // Loads a drawing from the stream's position into a new model, which replaces the picture's
  // model only when the load ends normally. An empty stream leaves an empty drawing. Errors of the
  // version check and of the readers (EdwgError, EsgRSCoderError) reach the caller; the model being
  // filled is then freed and the drawing shown stays as it was.
  void LoadFromStream(std::istream& stream);
  // Opens the file and loads it; EdwgError "DWG file header is corrupted" at once when it cannot
  // be opened or is not a regular file with bytes in it (an empty file, a folder, a FIFO, a device).
  void LoadFromFile(const std::string& path);

  // The drawing shown: the model of the last load that ended normally.
  TsgDWGConverter* Converter() const { return converter_; }
  // Ends the load in progress after the current object (from the progress event); what was read
  // so far is kept. Nothing happens outside a load.
  void StopLoading();
  // The objects of the last load that could not be read (damaged data) and are not in the drawing,
  // and its hatches whose pattern lines were beyond the load's budget and are not drawn.
  std::int64_t SkippedObjects() const { return skipped_; }
  const TFRect& Extents() const { return extents_; }
  bool Millimetres() const { return millimetres_; }
  void SetOnProgress(ProgressEvent event) { onProgress_ = std::move(event); }
  // The percentage done × 100 / total, rounded; no event without a handler or a total.
  void DoProgress(int stage, std::int64_t done, std::int64_t total);

 private:
  void GetExtents();

  TsgDWGConverter* converter_ = nullptr;  // owned (reference counted by the model)
  TsgDWGConverter* loading_ = nullptr;    // the model being filled during a load; not owned here
  std::int64_t skipped_ = 0;
  TFRect extents_ = BadRect;
  bool millimetres_ = false;
  ProgressEvent onProgress_;
};

}  // namespace quorvi
