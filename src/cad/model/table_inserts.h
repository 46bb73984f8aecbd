// Inserts of special kinds: the table entity (an insert of its block, always unscaled and
// unturned) and the two inserts of the SVG import, one with an initial matrix and one that owns a
// block of its own for the pieces of a text.
#pragma once

#include <memory>
#include <string>

#include "cad/geom/matrix.h"
#include "cad/model/inserts.h"

namespace quorvi {

class TsgDXFAcadTable : public TsgDXFInsert {
  SG_CLASS(TsgDXFAcadTable, TsgDXFInsert)
 public:
  TsgCADEnities GetEntType() override { return ceACADTable; }
  // Scale (1, 1, 1) and rotation 0, then the insert's announcement.
  void Loaded(TsgDXFConverter* converter) override;
};

class TsgSVGInsert : public TsgDXFInsert {
  SG_CLASS(TsgSVGInsert, TsgDXFInsert)
 public:
  TsgSVGInsert() = default;
  ~TsgSVGInsert() override = default;

  void AssignEntity(TsgDXFEntity* source) override;
  // The insert's matrix starts from the initial matrix (the identity when there is none).
  void InitializeMatrix() override;

  // Keeps a copy of the matrix; the identity leaves the insert without an initial matrix.
  void SetInitMatrix(const TFMatrix& m);
  // None: the identity.
  const TFMatrix* GetInitMatrix() const { return initMatrix_.get(); }

 private:
  std::unique_ptr<TFMatrix> initMatrix_;
};

class TsgSVGMText : public TsgSVGInsert {
  SG_CLASS(TsgSVGMText, TsgSVGInsert)
 public:
  // A new block of its own named "SVGMText_" and eight hexadecimal digits that no other has.
  TsgSVGMText();
  ~TsgSVGMText() override;

  // The own block is dropped; the SVG insert part is copied and, when the other has a block, a new
  // named block gets a copy of each of its entities, announced through the converter.
  void AssignEntity(TsgDXFEntity* source) override;

  TsgDXFBlock* OwnBlock() const { return ownBlock_.get(); }

 private:
  void MakeOwnBlock();

  std::unique_ptr<TsgDXFBlock> ownBlock_;
};

}  // namespace quorvi
