// Tdwg12Reader: reads drawings of R12 and older (version texts AC1002 to AC1004, AC1006 and AC1009)
// into the drawing model. These files are byte-oriented: a fixed header with the offsets of the
// entity section, the block section and the tables, fixed-size table records, and entity records
// with an eight-byte common header. Each entity kind is read by a small Tdwg12Object reader
// (dwg12_objects.h) that fills one model entity.
//
// The whole drawing is held in memory; every offset, count and length taken from the file is
// checked against the bytes present. Reads past the end raise EdwgError(kDwg12ReadError).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/formats/dwg/dwg12_checks.h"
#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/geom/point.h"
#include "cad/model/converter.h"

namespace quorvi {

// The fixed message of a read past the end of the drawing's bytes.
inline constexpr const char* kDwg12ReadError = "Stream read error";
// The fixed message of an entity record whose length cannot lead to the next record.
inline constexpr const char* kDwg12RecordError = "DWG entity record is corrupted";
// The fixed message of a table whose record size is below the smallest record of its kind, or
// whose record does not match its check value.
inline constexpr const char* kDwg12TableError = "DWG table is corrupted";
// The fixed message of an R11/R12 file header that fails its check value with no sound second
// header to take the addresses from, of two headers that disagree, and of a section or table whose
// sentinels are not where the header puts them.
inline constexpr const char* kDwg12HeaderError = "DWG header is corrupted";

class Tdwg12Object;

// One table header of the file header: record size, record count and the table's file offset.
struct Tdwg12Table {
  std::uint16_t RecordSize = 0;
  std::uint16_t Count = 0;
  std::uint16_t Reserved = 0;
  std::uint32_t Start = 0;
};

// The 84-byte file header, with the VPORT table's header that lies further on.
struct Tdwg12Header {
  char Version[7] = {};          // the six-character version text
  std::uint32_t EntitiesStart = 0;
  std::uint32_t EntitiesEnd = 0;
  std::uint32_t BlocksStart = 0;
  // The block section's size in its low 30 bits, bit 30 set when it is given (R9 to R12 drawings
  // of the CAD program; 0 in older or hand-made ones).
  std::uint32_t BlocksSize = 0;
  std::uint32_t BlocksEnd = 0;   // 0 in the file means: to the end of the file
  Tdwg12Table Blocks;
  Tdwg12Table Layers;
  Tdwg12Table Styles;
  Tdwg12Table LTypes;
  Tdwg12Table VPorts;            // R12
};

// The progress event: stage (0 starting, 1 running, 2 ending), bytes done and bytes in all.
using Tdwg12ProgressEvent = std::function<void(int stage, std::int64_t done, std::int64_t total)>;

class Tdwg12Reader {
 public:
  // The converter is filled, not owned; the bytes are the whole file and must outlive the reader.
  Tdwg12Reader(TsgDXFConverter* converter, const std::uint8_t* data, std::size_t size);
  virtual ~Tdwg12Reader();
  Tdwg12Reader(const Tdwg12Reader&) = delete;
  Tdwg12Reader& operator=(const Tdwg12Reader&) = delete;

  // ReadHeader, then ReadObjects.
  void ReadFile();
  virtual void ReadHeader();
  virtual void ReadObjects();
  // Nothing to read beyond the objects: calls ReadObjects.
  virtual void ReadImage();

  // --- settings made by the creator before ReadFile
  // The version of the drawing; ReadHeader sets it from the version text as well.
  TsgDWGVersion GetVersion() const { return version_; }
  void SetVersion(TsgDWGVersion v) { version_ = v; }
  void SetProgress(Tdwg12ProgressEvent event) { progress_ = std::move(event); }
  // Asked after every table record and entity record; true ends the loops there.
  void SetStopCheck(std::function<bool()> check) { stopCheck_ = std::move(check); }
  // R12 and older drawings carry no measurement setting.
  std::uint8_t GetMeasurement() const { return 0; }
  // Entity records left out of the drawing: records of a kind no entity is read from (but for the
  // paper-space viewports of R11 and R12 drawings, which are passed over by design), records whose
  // fields run past their own length in a section whose records otherwise lead from one to the
  // next up to its end, records whose check value does not match, vertices and attributes that
  // have no polyline or insert to go to, and ends of sequences or blocks that close nothing.
  std::int64_t SkippedRecords() const { return skipped_; }
  // The bytes the load ran through the CRC: each byte of a sound drawing at most once.
  std::size_t CrcBytes() const { return crcBytes_; }

  // --- services of the entity readers
  TsgDXFConverter* Converter() const { return converter_; }
  const Tdwg12Header& Header() const { return header_; }
  bool OldVer() const { return version_ < acR12; }
  bool Stopped() const { return stopCheck_ && stopCheck_(); }
  std::uint8_t ReadByte();
  std::uint16_t ReadWord();
  std::int16_t ReadShort() { return static_cast<std::int16_t>(ReadWord()); }
  std::uint32_t ReadLong();
  // A non-finite value (a damaged record) is read as 0 so that no NaN reaches the model.
  double ReadDouble();
  // A double in radians, returned in degrees (beyond a thousand turns: reduced to one turn).
  double ReadAngle();
  // Two doubles with Z from the given elevation, or three doubles.
  TFPoint Read2DPoint(double elevation);
  TFPoint Read3DPoint();
  // An RS length and that many bytes; at most 256 are kept (cut between whole CP949 characters),
  // the rest is passed over so that the following fields are read from their own place.
  std::string ReadText();
  void Skip(std::size_t n);
  std::size_t Position() const { return pos_; }
  void Seek(std::size_t pos);
  std::size_t Size() const { return size_; }

  // The name of the block whose BLOCK record is the current entity record; empty when none.
  std::string NextBlkName() const;
  // Reads an RS block index and looks its name up for the insert (or dimension).
  TsgDXFBlock* FindBlock(TsgDXFInsert* insert);
  TsgDXFBlock* GetCurrentBlock() const { return currentBlock_; }
  // Makes the block the one that following entities go to (the reader keeps a block that BLOCKS
  // refused, so that its entities have an owner that frees them).
  void SetCurrentBlock(TsgDXFBlock* block, bool owned);
  TsgDXFEntity* GetLastMainEntity() const { return lastMain_; }
  void SetLastMainEntity(TsgDXFEntity* e) { lastMain_ = e; }
  // A polyline waiting for its SEQEND; announced at the SEQEND or, when that never comes, before
  // the next main entity or at the end of the section.
  void SetPendingPolyline(TsgDXFPolyline* p) { pendingPolyline_ = p; }
  TsgDXFPolyline* GetPendingPolyline() const { return pendingPolyline_; }
  void AnnouncePendingPolyline();

  // The style of the STYLE table's record `index`, as a text or attribute names it; none (the text
  // then takes STANDARD) for an index beyond the table and for a record the user deleted.
  TsgDXFStyle* StyleAt(std::uint16_t index) const;

  // The block-name list: (name, offset of the BLOCK record from the block section start).
  const std::vector<std::pair<std::string, std::uint32_t>>& BlockNames() const { return blockNames_; }

 protected:
  void ReadBlks();
  void ReadVPorts();
  // R11 and R12 drawings (AC1009) of the CAD program carry three checks on their structure: the
  // header's CRC, a second header at the end of the file with the same addresses and its own CRC,
  // and the sentinels around each section and table. Where the file carries them, a header that
  // fails its CRC gives way to the second header (its variables are then not read), two sound
  // headers must agree, and every section and table read must lie between its sentinels; anything
  // else fails the load with kDwg12HeaderError. Other drawings are read as their header says.
  void CheckHeader();
  // Every record of the table read by the record reader, added to the group and announced; the
  // table is checked first (CheckTable) with the size of the fields read from each record.
  template <class Item>
  void ReadTable(const Tdwg12Table& table, std::size_t smallest, Dwg12Part part, TsgDXFGroup* group,
                 Item* (Tdwg12Reader::*readRecord)());
  TsgDXFLineType* ReadLType();
  TsgDXFLayer* ReadLayer();
  // Every record of the STYLE table, checked as every table is (CheckTable), into the model's
  // STYLE table: flags, name, fixed height, width factor, oblique angle, generation flags, last
  // height, font file and, where the record holds it, the big font file. A deleted record keeps
  // its index, which texts name, but adds no style.
  void ReadStyles();
  // The drawing's BYBLOCK line type, added to LTYPE when the drawing has none yet.
  TsgDXFLineType* ByBlockLineType();
  // Every record of the section [from, to). The records lead from one to the next by their
  // lengths. A record whose length does not end with its fields (shorter than its header, past the
  // section's end, shorter than the fields, or longer) ends with its fields instead when the
  // records from there lead exactly to the section's end; one that cannot be placed either way
  // fails the load with kDwg12RecordError, so that no record goes missing without a word.
  void ReadEntities(std::size_t from, std::size_t to);
  std::unique_ptr<Tdwg12Object> NewObject(std::uint8_t kind);
  void DoProgress(int stage);

 private:
  void Need(std::size_t n) const;
  // DwgCrc16, counted in CrcBytes.
  std::uint16_t Crc(const std::uint8_t* p, std::size_t n, std::uint16_t seed = kDwgCrcSeed) const;
  void ReadTableHeader(std::size_t offset, Tdwg12Table& table);
  // A table's records must lie in the file (kDwg12ReadError) and be at least `smallest` bytes
  // each, the fields read from every record (kDwg12TableError). Where the file carries its
  // checks, every record must match the CRC in its last two bytes (kDwg12TableError): entities
  // name layers and line types by their index, so a record cannot be left out. An empty table is
  // not looked at.
  void CheckTable(const Tdwg12Table& table, std::size_t smallest, Dwg12Part part) const;
  // The second header at the end of an AC1009 file, when it is there whole and matches its CRC:
  // the section addresses (the block section ending where the extra section's sentinels begin)
  // and the tables' headers.
  bool ReadSecondHeader(Tdwg12Header& second) const;
  // The part's begin sentinel must end at `start` and its end sentinel begin at `end`
  // (kDwg12HeaderError; kDwg12ReadError when the end sentinel would lie past the end of the file).
  void NeedBracketed(Dwg12Part part, std::size_t start, std::size_t end) const;
  // Reads the entity record at the current position and places its entity; returns where the
  // next record starts (see ReadEntities).
  std::size_t ReadEntity(std::size_t to);
  // A record that makes no entity: an ENDBLK, an erased record, or one of a kind no entity is read
  // from (counted as left out).
  void PassOver(std::uint8_t kind, Tdwg12Object* obj, std::size_t start, std::size_t next);
  // Whether the drawing's records end with check values: most records of its two sections, by
  // their lengths, do (R11 and later drawings of the CAD program; older ones and other writers'
  // have none). The values worked out on the way are kept for the records' reading.
  bool FindCheckValues();
  // Whether the record [start, end) ends with the check value of its bytes, its length field taken
  // as end - start. A record whose value was found before is not worked out again.
  bool RecordChecks(std::size_t start, std::size_t end);
  // The same, kept for the records read later.
  bool RecordChecksKept(std::size_t start, std::size_t end);
  // The same, worked out from the bytes.
  bool WorkOutCheck(std::size_t start, std::size_t end) const;
  // Whether a record may start at p and end by `to`: with check values, its own check value
  // matches; without, its kind is one a drawing holds. A length past `to` is refused first.
  bool PlausibleRecord(std::size_t p, std::size_t to);
  // Where the record at `start` ends: by its length, or by the end of its fields (0 when the kind's
  // fields are not known) when the length cannot be right. `drop` is set for a record whose fields
  // run past its length in a section that leads to its end: its entity is left out.
  std::size_t RecordEnd(std::size_t start, std::uint16_t length, std::size_t fieldsEnd, std::size_t to, bool& drop);
  // Whether the records from `at`, each one that may start there (PlausibleRecord), lead by their
  // lengths exactly to `to` (found once per position of the section).
  bool LeadsTo(std::size_t at, std::size_t to);
  // Whether the records from `from`, each one that may start there, lead exactly to `to`.
  bool Reaches(std::size_t from, std::size_t to);
  // Whether the records' lengths alone lead from `from` exactly to `to`, whatever their kinds: a
  // record of a kind no drawing holds is a damaged record on the way, not the end of the way.
  bool LengthsLead(std::size_t from, std::size_t to) const;

  TsgDXFConverter* converter_;
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  TsgDWGVersion version_ = acR12;
  Tdwg12ProgressEvent progress_;
  std::function<bool()> stopCheck_;
  Tdwg12Header header_;
  std::vector<std::pair<std::string, std::uint32_t>> blockNames_;
  std::unordered_map<std::size_t, std::size_t> blockByOffset_;  // offset -> index in blockNames_
  // The styles by their record's index in the STYLE table (owned by the model's table); none for a
  // deleted record.
  std::vector<TsgDXFStyle*> styles_;
  TsgDXFBlock* currentBlock_ = nullptr;
  std::unique_ptr<TsgDXFBlock> orphanBlock_;  // a block BLOCKS refused, with its entities
  TsgDXFEntity* lastMain_ = nullptr;
  TsgDXFPolyline* pendingPolyline_ = nullptr;
  std::size_t entityOffset_ = 0;
  std::int64_t progressDone_ = 0;
  std::int64_t progressTotal_ = 0;
  std::int64_t skipped_ = 0;
  mutable std::size_t crcBytes_ = 0;
  bool checked_ = false;      // the records end with check values
  bool fileChecks_ = false;   // the file carries the header CRC, sentinels and second header
  bool headerSound_ = true;   // the header's own variables may be read
  // Check values worked out before a record is read, so that no record's bytes go through the CRC
  // twice: by the walk that finds whether the drawing has them (by offset), and by the search for
  // a way through a damaged section.
  struct KnownCheck {
    std::size_t Start;
    std::size_t End;
    bool Matches;
  };
  std::vector<KnownCheck> walked_;
  std::unordered_map<std::size_t, KnownCheck> probed_;
  bool inBlocks_ = false;     // the block section is being read
  bool blockOpen_ = false;    // a BLOCK was read and its ENDBLK not yet
  bool sequenceOpen_ = false;  // a POLYLINE, or an INSERT with attributes, waits for its SEQEND
  // The section's records lead from its start (or from a record whose length was found wrong) to
  // its end.
  bool sectionWhole_ = true;
  std::size_t sectionStart_ = 0;
  std::vector<std::uint8_t> leads_;  // by position from the section's start: 0 unknown, 1 leads, 2 does not
};

// Reads a whole R12-or-older drawing from its bytes into the converter: checks the version text
// (EdwgError with the old or new version message when it is not one of these versions), stores
// the version in the header variables and runs a Tdwg12Reader. The caller puts the converter into
// its loading state around the call. Returns the reader's count of damaged records.
std::int64_t ReadDwg12(TsgDXFConverter& converter, const std::uint8_t* data, std::size_t size,
               const Tdwg12ProgressEvent& progress = {}, const std::function<bool()>& stop = {});

}  // namespace quorvi
