// The entity readers of R12-and-older drawings: one small class per entity kind, each filling one
// model entity from the kind's fields that follow the common record header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cad/model/entity.h"

namespace quorvi {

class Tdwg12Reader;

class Tdwg12Object {
 public:
  // Header flag bits of an entity record.
  static constexpr std::uint8_t kHasColor = 0x01;
  static constexpr std::uint8_t kHasLType = 0x02;
  static constexpr std::uint8_t kHasElevation = 0x04;  // also: the points are 2D
  static constexpr std::uint8_t kHasThickness = 0x08;
  static constexpr std::uint8_t kHasHandle = 0x20;
  static constexpr std::uint8_t kHasExtraFlags = 0x40;
  // Of an INSERT: attributes and a SEQEND follow.
  static constexpr std::uint8_t kHasAttributes = 0x80;

  // Record kinds the reader places by more than their fields.
  static constexpr std::uint8_t kBlockKind = 12;
  static constexpr std::uint8_t kEndBlkKind = 13;
  static constexpr std::uint8_t kInsertKind = 14;
  static constexpr std::uint8_t kAttribKind = 16;
  static constexpr std::uint8_t kSeqendKind = 17;
  static constexpr std::uint8_t kPolylineKind = 19;
  static constexpr std::uint8_t kVertexKind = 20;
  // A paper-space viewport of R11 and R12 drawings: not read into the model.
  static constexpr std::uint8_t kViewportKind = 24;
  // Set in the kind of a record the user erased.
  static constexpr std::uint8_t kErasedBit = 0x80;

  // The record kind of a closed polyline in drawings before R11.
  static constexpr std::uint8_t kClosedPolylineKind = 18;

  Tdwg12Object(Tdwg12Reader* reader, std::uint8_t kind);
  virtual ~Tdwg12Object();
  Tdwg12Object(const Tdwg12Object&) = delete;
  Tdwg12Object& operator=(const Tdwg12Object&) = delete;

  // The group the entity goes to; none drops it.
  virtual TsgDXFEntity* GetOwner();
  // The kind's own fields.
  virtual void ReadData() {}
  // An RS length, then that many bytes passed over.
  virtual void SkipExtendedData();
  // Called once the owner took the entity over.
  virtual void Accepted() {}

  // The model entity: owned by this object until it is handed to its owner (Release).
  TsgDXFEntity* Entity() const { return entity_.get(); }
  void SetEntity(TsgDXFEntity* e) { entity_.reset(e); }
  TsgDXFEntity* Release() { return entity_.release(); }

  std::uint8_t Kind() const { return kind_; }
  double Elevation() const { return elevation_; }
  void SetElevation(double e) { elevation_ = e; }
  std::uint16_t Options() const { return options_; }
  void SetOptions(std::uint16_t o) { options_ = o; }
  std::uint8_t HeaderFlags() const { return flags_; }
  void SetHeaderFlags(std::uint8_t f) { flags_ = f; }
  bool NoAnnounce() const { return noAnnounce_ != 0; }
  bool PaperSpace() const { return paperSpace_; }
  void SetPaperSpace(bool v) { paperSpace_ = v; }

 protected:
  std::uint8_t O1() const { return static_cast<std::uint8_t>(options_ & 0xFF); }
  std::uint8_t O2() const { return static_cast<std::uint8_t>(options_ >> 8); }
  // A 2D point at the elevation when header flag 0x04 is set, else a 3D point.
  TFPoint ReadFlaggedPoint();
  TFPoint ReadPoint();  // 2D at the elevation
  void ReadExtrusion();

  Tdwg12Reader* reader_;
  std::unique_ptr<TsgDXFEntity> entity_;
  double elevation_ = 0.0;
  std::uint16_t options_ = 0;
  std::uint8_t flags_ = 0;
  std::uint8_t noAnnounce_ = 0;
  bool paperSpace_ = false;
  std::uint8_t kind_;
};

class Tdwg12Line : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

// 3DLINE of the oldest drawings: a line whose ends may each carry a Z of their own.
class Tdwg12Line3D : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Point : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Circle : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Arc : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Solid : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Text : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

// SHAPE: a character of a shape font at a point.
class Tdwg12Shape : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Block : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  TsgDXFEntity* GetOwner() override;
  void ReadData() override;
  void Accepted() override;
};

class Tdwg12EndBlk : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  TsgDXFEntity* GetOwner() override;
};

class Tdwg12Insert : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Attdef : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
  // The default value, the prompt and the tag.
  virtual void ReadTexts();
};

class Tdwg12Attrib : public Tdwg12Attdef {
 public:
  using Tdwg12Attdef::Tdwg12Attdef;
  TsgDXFEntity* GetOwner() override;
  // The value and the tag.
  void ReadTexts() override;
};

class Tdwg12Seqend : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  TsgDXFEntity* GetOwner() override;
  // The address of the record that begins the sequence.
  void ReadData() override;
};

// POLYLINE (kind 19) and the closed polyline of the oldest drawings (kind 18).
class Tdwg12PLine : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
  void Accepted() override;
};

class Tdwg12Vertex : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  TsgDXFEntity* GetOwner() override;
  void ReadData() override;
};

class Tdwg12Face : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

class Tdwg12Dim : public Tdwg12Object {
 public:
  using Tdwg12Object::Tdwg12Object;
  void ReadData() override;
};

}  // namespace quorvi
