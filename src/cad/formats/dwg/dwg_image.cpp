#include "cad/formats/dwg/dwg_image.h"

#include <istream>
#include <iterator>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/hatch_budget.h"
#include "cad/model/layouts.h"
#include "platform/codepage.h"
#include "platform/regular_file.h"

namespace quorvi {

// --- registry

void TsgPictureRegistry::Register(const std::string& extension, const std::string& description, Factory create) {
  Unregister(extension);
  formats_.push_back(Format{ascii_lower(extension), description, std::move(create)});
}

void TsgPictureRegistry::Unregister(const std::string& extension) {
  const std::string key = ascii_lower(extension);
  std::erase_if(formats_, [&](const Format& f) { return f.Extension == key; });
}

const TsgPictureRegistry::Format* TsgPictureRegistry::FindByFileName(const std::string& file_name) const {
  const std::size_t dot = file_name.find_last_of('.');
  if (dot == std::string::npos) return nullptr;
  const std::string key = ascii_lower(file_name.substr(dot + 1));
  for (const Format& f : formats_)
    if (f.Extension == key) return &f;
  return nullptr;
}

void RegisterDwgImage(TsgPictureRegistry& registry) {
  auto create = [] { return std::make_unique<TsgDWGImage>(); };
  registry.Register("dwg", "AutoCAD DWG", create);
  registry.Register("dwt", "AutoCAD DWT", create);
  registry.Register("dll", "AutoCAD DWG", create);
}

void UnregisterDwgImage(TsgPictureRegistry& registry) {
  for (const char* ext : {"dwg", "dwt", "dll"}) registry.Unregister(ext);
}

// --- picture

namespace {

// A model left in its loading state by a failed load would wait for that state to end before it
// is freed; the picture lets go of it for good.
void ReleaseModel(TsgDWGConverter* converter) {
  if (converter == nullptr) return;
  if (converter->IsLoading()) converter->SetLoading(false, nullptr);
  converter->Release();
}

}  // namespace

TsgDWGImage::~TsgDWGImage() { ReleaseModel(converter_); }

TsgDWGConverter* TsgDWGImage::CreateConverter() {
  ReleaseModel(converter_);
  converter_ = new TsgDWGConverter();
  return converter_;
}

void TsgDWGImage::DoProgress(int stage, std::int64_t done, std::int64_t total) {
  if (!onProgress_) return;
  int percent = 0;
  if (total > 0) {
    // One multiply-then-divide, rounded to the nearest integer.
    const long double exact = static_cast<long double>(done) * 100.0L / static_cast<long double>(total);
    percent = static_cast<int>(exact + 0.5L);
  }
  onProgress_(stage, percent);
}

void TsgDWGImage::GetExtents() {
  extents_ = BadRect;
  if (converter_ == nullptr) return;
  TsgDXFLayout* layout = converter_->GetCurrentLayout();
  if (layout != nullptr) extents_ = layout->GetBox();
}

void TsgDWGImage::LoadFromFile(const std::string& path) {
  // Only a regular file with bytes in it holds a drawing. What else may stand at the path is
  // refused at once (a FIFO would hold the open until some other program writes to it); an empty
  // file or a device such as /dev/zero would otherwise read as an empty drawing, shown as if it
  // were the drawing asked for. The stream reads the file that was judged, not a name looked up
  // again. The readers take the drawing whole, in one read straight into its own memory: the
  // stream's buffer only holds the version text looked at first, so a page of it is enough, where
  // the default would add a block of its own to every load.
  RegularFileStream file(4096);
  if (file.open(path) != RegularFileOpen::Opened || file.size() == 0) throw EdwgError(kDwgHeaderCorrupted);
  LoadFromStream(file);
}

void TsgDWGImage::StopLoading() {
  if (loading_ != nullptr) loading_->StopLoading();
}

void TsgDWGImage::LoadFromStream(std::istream& stream) {
  stream.clear();
  const std::istream::pos_type start = stream.tellg();
  stream.seekg(0, std::ios::end);
  const std::istream::pos_type end = stream.tellg();
  stream.seekg(start);
  if (start < 0 || end <= start) {
    CreateConverter();
    skipped_ = 0;
    millimetres_ = false;
    GetExtents();
    return;
  }

  char head[6] = {};
  stream.read(head, 6);
  const std::string text(head, static_cast<std::size_t>(stream.gcount()));
  stream.clear();
  stream.seekg(start);
  // Every load fills a model of its own. Only a load that ends normally replaces the picture's
  // model; a refused or failed one is freed and the drawing shown stays as it was.
  auto* fresh = new TsgDWGConverter();
  std::int64_t skipped = 0;
  bool millimetres = false;
  try {
    TsgDWGVersion version = acR09;
    fresh->GetDWGVersion(text, version);  // raises for versions no reader reads
    loading_ = fresh;
    fresh->SetLoading(true, nullptr);
    fresh->HatchBudget() = TsgHatchBudget::ForFile(static_cast<std::uint64_t>(end - start));
    auto progress = [this](int stage, std::int64_t done, std::int64_t total) { DoProgress(stage, done, total); };
    if (version > acR12) {
      TdwgReader reader(*fresh, stream);
      reader.SetVersion(version);
      reader.SetProgress(progress);
      reader.ReadFile();
      millimetres = reader.MeasurementFlag() != 0;
      skipped = reader.SkippedObjects();
    } else {
      const TsgSourceBuffer bytes = ReadWholeStream(stream);
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      // A later drawing whose version text was damaged into an older one: read as R12, its bytes
      // would fail somewhere in a layout the file does not have, or read as something else.
      if (DwgLaidOutAsR13OrLater(data, bytes.size())) {
        throw EdwgError(std::string(kDwgVersionNotTheFiles) + " \"" + text.substr(0, 6) + "\"");
      }
      skipped = ReadDwg12(*fresh, data, bytes.size(), progress, [fresh] { return fresh->GetStopped(); });
    }
    fresh->SetLoading(false, nullptr);
    fresh->SortEntities();
    fresh->DoExtents();
    // Hatches whose pattern was beyond the load's budget are shown without it.
    skipped += fresh->HatchBudget().LeftOut;
  } catch (...) {
    loading_ = nullptr;
    ReleaseModel(fresh);
    throw;
  }
  loading_ = nullptr;
  ReleaseModel(converter_);
  converter_ = fresh;
  millimetres_ = millimetres;
  skipped_ = skipped;
  GetExtents();
}

}  // namespace quorvi
