// TdwgReader: reads a DWG drawing of R13 to 2010 into a drawing model. It reads the file header
// and its section locators (drawings of 2004 and later are first rebuilt in memory into the 2000
// layout), the header variables, the class section and the object map, then every object of the
// map once, each through the reader class of its kind, placing the model object in its owner.
// It is also the base of the R12 reader, which overrides ReadHeader, ReadObjects and ReadImage.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/model/converter.h"

namespace quorvi {

// Whether `size` bytes from a drawing's first byte carry the file header of R13 or later: the sentinel
// that closes the section locators of R13 to 2000, or the file ID of the encrypted header of 2004
// and 2010. A file whose version text names an older version but which carries one has a damaged
// version text.
bool DwgLaidOutAsR13OrLater(const std::uint8_t* data, std::size_t size);

// The progress event: stage 0 starting, 1 running, 2 ending; done of total.
using TdwgProgressEvent = std::function<void(int stage, std::int64_t done, std::int64_t total)>;

class TdwgReader {
 public:
  // Keeps both; the stream stands at the drawing's first byte.
  TdwgReader(TsgDXFConverter& converter, std::istream& source);
  virtual ~TdwgReader();
  TdwgReader(const TdwgReader&) = delete;
  TdwgReader& operator=(const TdwgReader&) = delete;

  // ReadHeader, then ReadObjects.
  void ReadFile();
  virtual void ReadHeader();
  virtual void ReadObjects();
  // A preview bitmap; nothing in this system asks for it.
  virtual void ReadImage() {}

  // --- what object readers use
  TsgDXFConverter& Converter() { return *converter_; }
  TsgDWGVersion Version() const { return version_; }
  void SetVersion(TsgDWGVersion version) { version_ = version; }
  // The model object of a handle, reading its object first when it is unread. None when the
  // handle is not in the map, reading gave nothing, or `cls` is given and the object is not of it.
  TsgDXFEntity* ObjByHandle(const TsgClassInfo* cls, std::uint64_t handle);
  template <class T>
  T* ObjByHandle(std::uint64_t handle) {
    return static_cast<T*>(ObjByHandle(&T::StaticClass(), handle));
  }
  // The handle the object loop reads next (an entity's chain); 0 = none.
  std::uint64_t NextHandle() const { return nextHandle_; }
  void SetNextHandle(std::uint64_t handle) { nextHandle_ = handle; }
  // The line types listed by the LTYPE_CONTROL object, in its order (handed over by its reader).
  void SetLTypeHandles(std::vector<std::uint64_t> handles) { ltypeHandles_ = std::move(handles); }
  // The line type of the index-th listed handle, none without a list or out of range.
  TsgDXFLineType* LTypeByIndex(std::int64_t index);
  // The proxies read, announced at the end of the load with their sub-entities.
  std::vector<TsgDXFProxy*>& ProxyList() { return proxies_; }
  // True once the converter's stop flag is set.
  bool Stopped() const;
  // The drawing's MEASUREMENT (measurement section up to 2000, template section from 2004): non-zero
  // marks it as drawn in millimetres.
  std::int32_t MeasurementFlag() const { return converter_->HeadVar().Measurement; }
  // The objects of the map whose data could not be read (damaged or cut off) and were left out.
  std::int64_t SkippedObjects() const { return skipped_; }
  // The objects of the map that carry their entry's handle and whose bytes match their check
  // values.
  std::size_t SoundObjects();
  // The bytes taken through the objects' check values so far: each offset's once, up to the next
  // object's at most, so never more than the drawing holds.
  std::uint64_t CheckedBytes() const { return checkedBytes_; }
  // Whether the object of a handle failed its check value in a drawing whose objects carry them,
  // its map entry names no object of its own, or it may be one that a damaged object map block
  // located.
  bool FailedCheck(std::uint64_t handle);
  // Notes an object the file puts on a sheet (a layout, or its space block): a sheet that ends the
  // load empty while such an object was left out is counted as left out too, since the model
  // drops empty sheets.
  void NoteSheetContent(const TsgDXFEntity* sheet, std::uint64_t handle) {
    if (sheet != nullptr && handle != 0) sheetContents_.push_back(SheetContent{sheet, handle});
  }

  void SetProgress(TdwgProgressEvent event) { progress_ = std::move(event); }
  void DoProgress(int stage);

  // --- file access
  // The bytes [offset, offset + n) of the drawing (the memory image when present, else the
  // source stream; offset -1 reads at the stream's position). Checked: raises EdwgError "DWG file
  // header is corrupted" when the range is outside the data.
  const std::uint8_t* CRead(std::int64_t offset, std::int64_t n);
  // The size of the data CRead reads from.
  std::int64_t DataSize();

  // --- sections (R13 to 2010)
  void ReadClasses(std::int64_t offset, std::int64_t size);
  void ReadObjMap(std::int64_t offset, std::int64_t size);
  void ReadSummaryInfo(std::int64_t, std::int64_t) {}
  void ReadHeadVars(std::int64_t offset, std::int64_t size);
  void ReadMeasurement(std::int64_t offset);
  void ReadTemplate(std::int64_t offset, std::int64_t size);
  void LoadHeaderHandles();

  // The type code a class-defined type (500 and up) maps to; other codes as they are.
  int VarCode(int code) const;
  // A reader object for a type code with its model object made, or none.
  std::unique_ptr<TdwgObject> NewObject(int code);
  // The object map: pairs [handle, location] sorted by handle (see the .cpp).
  std::size_t MapCount() const { return map_.size(); }

 protected:
  // A map location: the negated file offset of an unread object, a model object once read, or
  // nothing (0) when reading gave no object.
  struct MapItem {
    std::uint64_t Handle = 0;
    std::int64_t Offset = 0;        // > 0 while unread
    TsgDXFEntity* Entity = nullptr;  // the model object once read (owned by the model)
    // Set when the entries are judged (JudgeEntries), of an entry that names an object (Own or
    // OtherObject). Of the first such slot of an offset: the first such slot of the next offset in
    // the file, whose object bounds this one's check (kNoSlot: none, the image's end does). Of a
    // slot that names an offset an earlier slot also names (Shared): that slot, which holds the
    // check of all of them.
    std::uint32_t Span = 0;
    // Whether the object's bytes, from its size on, match the check value that follows them (not
    // when its extent cannot be found): worked out where the object is read, or on the first ask.
    enum class Check : std::uint8_t { Unknown, Sound, Failed };
    Check Checked = Check::Unknown;
    bool Read : 1 = false;
    // Being read and not yet in its owner: the model object may still be freed, so lookups of
    // other objects do not hand it out.
    bool Busy : 1 = false;
    // Left out of the drawing for damage, and counted.
    bool LeftOut : 1 = false;
    // Names an offset an earlier slot also names: Span is that slot.
    bool Shared : 1 = false;
    // What the entry's cheap checks find before any of the object's data is read: an object of
    // the entry's own handle (Own), or no object at all: the offset lies outside the objects, or no
    // extent or handle can be read there (NoObject); an object of another handle at the offset of
    // one of its own or inside it, where a stray entry points (Inside); an object of another handle
    // outside every object of its own (OtherObject), where the entry or the object is damaged (its
    // check value tells which).
    enum class Entry : std::uint8_t { Unjudged, Own, NoObject, Inside, OtherObject };
    Entry Judged : 3 = Entry::Unjudged;
  };
  // The verdict and the plan of the checks live in the entries themselves, which they do not make
  // larger. A plan kept apart, words per entry for the whole load, raises the heap's top by as much
  // on every load: past the allocator's trim threshold, each load of a drawing gave its memory back
  // to the system at its end and took it again, zeroed page by page, at the next.
  static_assert(sizeof(MapItem) <= 4 * sizeof(std::uint64_t), "a map entry stays four words");
  static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
  // Where an object's parts lie: its size in bytes, the bit after the size, the size of its handle
  // stream in bits (2010 drawings, which store it next), the bit its data starts at, and the byte
  // its check value starts at.
  struct ObjectExtent {
    std::uint64_t Size = 0;
    std::uint64_t SizeEnd = 0;
    std::uint64_t HandleBits = 0;
    std::uint64_t DataStart = 0;
    std::uint64_t End = 0;
  };

  // Checks the CRC and the sentinel that close the file header of R13 to 2000 (`count` locators);
  // raises EdwgError when either does not match.
  void CheckFileHeader(std::uint32_t count);
  // The records of a classes section whose frame has been checked; raises EdwgError when one cannot
  // be taken apart or runs past the class data.
  void ReadClassRecords(const std::uint8_t* data, std::int64_t size);
  // The variables of a header-variables section whose frame has been checked.
  void ReadHeadVarData(const std::uint8_t* data, std::int64_t size);
  // Binary search: the item index of the handle or none.
  std::optional<std::size_t> FindLocation(std::uint64_t handle) const;
  // The extent of the object at a file offset; none when its size is 0, cannot be read, or puts
  // its data beyond the image.
  std::optional<ObjectExtent> FindObjectExtent(std::int64_t offset) const;
  // The handle an object carries at the start of its data; none when it cannot be read there.
  std::optional<std::uint64_t> OwnHandle(const ObjectExtent& extent) const;
  // Whether a file offset lies among the objects: outside the file header and the sections the
  // locators name.
  bool AmongObjects(std::int64_t offset) const;
  // Whether the object of a slot matches its check value, worked out on the first ask; an entry
  // that names no object, or one inside another, does not.
  bool IsSound(std::size_t slot);
  // Works out the check of the object of a slot over the bytes its extent spans, once for all the
  // slots of its offset; an extent that runs into the next object's bytes fails its check.
  bool CheckObject(std::size_t slot, const std::optional<ObjectExtent>& extent);
  // Judges every entry of the map by its cheap checks and plans the check values in the entries
  // (on the first object read or checked in a load, and again when the map has changed since).
  void JudgeEntries();
  // JudgeEntries, unless the map as it is has been judged.
  void EnsureJudged() {
    if (judgedSlots_ != map_.size()) JudgeEntries();
  }
  // The slot that holds the check of a slot's offset, and the offset its check may not reach (of
  // an entry that names an object, once judged).
  std::size_t CheckFirst(std::size_t slot) const { return map_[slot].Shared ? map_[slot].Span : slot; }
  std::uint64_t CheckLimit(std::size_t first) const;
  // Whether the drawing's objects carry check values: most of the objects that carry their entry's
  // handle match theirs. Only an object that fails its check asks, so a sound drawing never takes
  // its objects through the check twice.
  bool CarriesChecks();
  // An entry that names an object of another handle outside every object of its own: left out
  // (the caller counts it), or the load fails where a table entry or block header is concerned: a
  // sound one that no entry of its own names (the map lost it), or one whose damaged bytes read as
  // such a kind in a drawing whose objects carry check values.
  void JudgeOtherObject(std::size_t slot);
  // Whether the object of a slot (over its extent, when known) lies in a page of the objects section
  // that failed its check value.
  bool InDamagedPage(std::size_t slot, const std::optional<ObjectExtent>& extent) const;
  // The message of a damaged table entry or block header: the objects section's page when it lies
  // in a damaged page, else the objects section; the object map when the entry names no object of
  // its own while the object it names is whole.
  const char* DamagedObjectMessage(std::size_t slot);
  // Whether a handle the map does not hold may be one that its damaged block located.
  bool InMapGap(std::uint64_t handle) const {
    return mapGap_ && handle > mapGapLow_ && handle < mapGapHigh_ && !FindLocation(handle);
  }
  TsgDXFEntity* ReadObject(std::size_t slot);
  TsgDXFEntity* FinishObject(TdwgObject* object, TsgDXFEntity* owner);
  // Frees a model object that no owner took, with what was placed inside it while it was read;
  // no map slot and no proxy list entry keeps any of them. The objects of the map placed inside it
  // are lost with it and counted (the caller counts the object itself).
  void DropUnplaced(TsgDXFEntity* entity);
  void ReadPart(std::size_t first, std::size_t last, const std::vector<std::uint64_t>* owned);

  TsgDXFConverter* converter_;
  std::istream* source_;
  std::vector<int> classCodes_;
  std::vector<std::uint64_t> ltypeHandles_;
  std::vector<MapItem> map_;
  std::vector<TsgDXFProxy*> proxies_;  // not owned until announced at the end
  std::vector<std::uint8_t> buffer_;   // what CRead returns when there is no memory image
  const std::uint8_t* image_ = nullptr;  // the memory image: the converter's source, or rebuilt_
  std::vector<std::uint8_t> rebuilt_;    // the image a 2004, 2007 or 2010 drawing is rebuilt into
  TdwgDamagedPages damagedPages_;        // the objects section's pages that failed, in the image
  std::size_t imageSize_ = 0;
  // The object whose model object waits to be placed into its owner while that owner is read;
  // once placed (Finished), what it was placed as.
  struct Pending {
    TdwgObject* Object = nullptr;
    std::size_t Slot = 0;
    TsgDXFEntity* Placed = nullptr;
    bool Finished = false;
  };
  Pending pending_;
  // Reader objects whose model object has gone into its owner (the owner frees it from then on).
  std::unordered_set<const TdwgObject*> placed_;
  std::uint64_t nextHandle_ = 0;
  std::int64_t progressCounter_ = 0;
  std::int64_t skipped_ = 0;
  std::uint64_t hClayer_ = 0, hTextStyle_ = 0, hCeltype_ = 0, hDimStyle_ = 0, hCmlStyle_ = 0;
  TdwgProgressEvent progress_;
  TsgDWGVersion version_ = acR2000;
  bool nested_ = false;
  TdwgKindTable kinds_;
  int depth_ = 0;  // objects being read inside one another
  // What the file puts on a sheet, by handle: the first entity its block's header names, the
  // viewport its layout names (Sheet is the block or the layout).
  struct SheetContent {
    const TsgDXFEntity* Sheet = nullptr;
    std::uint64_t Handle = 0;
  };
  std::vector<SheetContent> sheetContents_;
  // Most objects of the map match their check values: one that does not is left out unread, and
  // a damaged table entry or block header fails the load. Drawings whose objects carry no check
  // values (a writer that leaves them out) are read without them.
  enum class Checks : std::uint8_t { Unknown, Carried, Absent };
  Checks checks_ = Checks::Unknown;
  // The map's size when its entries were judged and the checks planned (0: not yet). Each entry
  // that names an object (of its own handle, or of another outside every object of its own) shares
  // the check of every such entry of the same offset, bounded by the next such object in the file
  // (or the image's end): a damaged size cannot make one object's check run over the others, a map
  // that names one offset many times does not take its bytes through the check again, and entries
  // that point inside objects neither bound them nor are checked, so the bytes checked in one load
  // are at most the drawing's.
  std::size_t judgedSlots_ = 0;
  std::uint64_t checkedBytes_ = 0;
  // Where no object lies: the file header and the sections the locators name (of a rebuilt
  // image, all but the objects).
  std::vector<TdwgByteRange> notObjects_;
  // One block of the object map that failed its check value while the others matched theirs: the
  // objects it located were left out and counted, and their handles lie strictly between these.
  bool mapGap_ = false;
  std::uint64_t mapGapLow_ = 0;
  std::uint64_t mapGapHigh_ = 0;
};

}  // namespace quorvi
