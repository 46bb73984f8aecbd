/*
 * Keeps a registry of drawing loaders, keyed by lower-case file extension, and uses it to load an
 * externally referenced drawing into a TsgDXFXref. AddCADImage finds the file, picks a loader by
 * its extension and keeps the converter that loader returns. Loaded then ties that converter to
 * the host converter, copies the host's line scale and curve settings into it, and takes the model
 * layout's box. Invoke draws the referenced drawing through the host, and it saves and restores
 * the settings it borrows. The calls must come in that order, since Loaded and Invoke do nothing
 * without content.
 */
#include "cad/model/xrefs.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/layouts.h"
#include "cad/model/tables.h"
#include "platform/codepage.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFXref);

namespace {

// A function-local static, so the map exists on first call, even when a loader is registered
// during another object's static initialisation.
std::map<std::string, TsgDrawingLoader>& Loaders() {
  static std::map<std::string, TsgDrawingLoader> loaders;
  return loaders;
}

// Only a dot after the last slash or backslash counts: "C:\dir.v2\plan.DWG" gives "dwg",
// "dir.v2/plan" gives nothing because its last dot lies before the slash.
std::string ExtensionOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return ascii_lower(path.substr(dot + 1));
}

// Either separator ends the folder part: "a\b/c.dxf" gives "c.dxf"; a path with neither is
// returned whole.
std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  // Network paths are never tried: a reference must not make the program reach out to a host.
  if (path.size() >= 2 && (path.compare(0, 2, "//") == 0 || path.compare(0, 2, "\\\\") == 0)) return false;
  // The error_code overload turns a missing or unreadable path into false instead of an exception;
  // directories are false too.
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

}  // namespace

// Registering an extension again replaces its loader; an empty loader removes the entry instead.
void RegisterDrawingLoader(const std::string& extension, TsgDrawingLoader loader) {
  if (loader)
    Loaders()[ascii_lower(extension)] = std::move(loader);
  else
    Loaders().erase(ascii_lower(extension));
}

void UnregisterDrawingLoader(const std::string& extension) { Loaders().erase(ascii_lower(extension)); }

TsgDrawingLoader FindDrawingLoader(const std::string& path) {
  auto it = Loaders().find(ExtensionOf(path));
  return it == Loaders().end() ? TsgDrawingLoader{} : it->second;
}

TsgDXFXref::TsgDXFXref() = default;
TsgDXFXref::~TsgDXFXref() = default;

// For path "D:/old/site.dwg" and baseFolder "/proj", this tries "D:/old/site.dwg", then "site.dwg"
// in the current directory, then "/proj/site.dwg". It returns false only when none exists. It
// returns true once a file exists, even when there is no loader or loading fails, and then
// content_ stays empty.
bool TsgDXFXref::AddCADImage(const std::string& path, const std::string& baseFolder) {
  // Dropped first so that a failed load leaves no drawing from an earlier call.
  content_.reset();
  path_ = path;
  const std::string file = FileNameOf(path);
  if (!FileExists(path_)) {
    path_ = file;
    if (!FileExists(path_) && !baseFolder.empty()) path_ = baseFolder + "/" + file;
  }
  if (!FileExists(path_)) return false;
  TsgDrawingLoader loader = FindDrawingLoader(path_);
  if (loader) {
    try {
      std::unique_ptr<TsgDXFConverter> drawing = loader(path_);
      if (drawing) {
        // The drawing is marked as an xref, given its owner, measured and set to layout 0 before
        // this object takes ownership.
        drawing->SetXRefFlag(1);
        drawing->SetOwnerXref(this);
        drawing->DoExtents();
        drawing->SetCurrentLayoutIndex(0);
        drawing->SetOwnSource(false);
        content_ = std::move(drawing);
      }
    } catch (...) {
      // Any exception from the loader or from the setup calls discards the drawing; the file still
      // counts as found.
      content_.reset();
    }
  }
  const std::string base = FileNameOf(path_);
  const auto dot = base.find_last_of('.');
  // The last extension only is removed: "/proj/site.v2.dwg" gives "site.v2".
  name_ = dot == std::string::npos ? base : base.substr(0, dot);
  return true;
}

void TsgDXFXref::Loaded(TsgDXFConverter* converter) {
  TsgDXFObjectEntity::Loaded(converter);
  converter_ = converter;
  // Reset on every load, so an xref without content or without a model layout reports BadRect.
  box_ = BadRect;
  if (content_ != nullptr) {
    content_->SetParentConverter(converter);
    if (TsgDXFLayout* model = content_->GetModelLayout()) box_ = model->GetBox();
    if (converter != nullptr) {
      // The referenced drawing takes the host's line scale and spline and circle subdivision, so
      // it is drawn like the host's own entities.
      content_->SetLScale(converter->GetLScale());
      content_->SetNumberOfPartsInSpline(converter->GetNumberOfPartsInSpline());
      content_->SetNumberOfPartsInCircle(converter->GetNumberOfPartsInCircle());
    }
  }
}

int TsgDXFXref::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  if (content_ == nullptr || converter == nullptr) return 0;
  TsgDXFConverter* fc = content_.get();
  TsgCADIterate* it = converter->GetIterateRecord();
  // A copy of the host's iterate record, so the changes below can be undone.
  const TsgCADIterate saved = it != nullptr ? *it : TsgCADIterate{};
  const std::uint8_t layout = fc->GetCurrentLayoutIndex();
  const TFRect clip = fc->GetClipRect();
  const std::uint8_t clipFlag = fc->GetClipFlag();
  const std::uint8_t enter = fc->GetEnterInserts();
  auto restore = [&] {
    fc->SetCurrentLayoutIndex(layout);
    fc->SetClipRect(clip);
    fc->SetClipFlag(clipFlag);
    fc->SetEnterInserts(enter);
    if (it != nullptr) *it = saved;
  };
  // For this draw, the referenced drawing uses layout 0 and the host's clip and insert settings.
  fc->SetCurrentLayoutIndex(0);
  fc->SetClipRect(converter->GetClipRect());
  fc->SetClipFlag(converter->GetClipFlag());
  fc->SetEnterInserts(converter->GetEnterInserts());
  if (it != nullptr) {
    it->Color = clByLayer;
    it->XScale = 0.0f;
    it->YScale = 0.0f;
  }
  try {
    if (TsgDXFLayout* model = fc->GetModelLayout())
      if (TsgDXFBlock* space = model->GetPaperSpaceBlock()) space->Iterate(converter, procs);
  } catch (...) {
    // Restored before rethrowing, so a failed draw does not leave the borrowed settings behind.
    restore();
    throw;
  }
  restore();
  // Reached also when there is no model layout or block, so finish runs and 1 is returned; 0 means
  // only that there was no content or no converter.
  if (procs.finish) procs.finish(this);
  return 1;
}

}  // namespace quorvi
