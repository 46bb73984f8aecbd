// What the DXF writer reads from the picture that holds a drawing: its model, comment, extents,
// unit setting, current layout and image matrix. The view's picture class implements this; a
// caller that holds only a model uses TsgDXFPictureData.
#pragma once

#include <string>

#include "cad/geom/matrix.h"
#include "cad/geom/rect.h"
#include "cad/model/class_tree.h"

namespace quorvi {

class TsgDXFExportPicture {
 public:
  virtual ~TsgDXFExportPicture() = default;
  // The drawing model; never none for a picture that is saved.
  virtual TsgDXFConverter* GetConverter() = 0;
  // The picture's comment (empty for drawings read from DWG files).
  virtual std::string GetComment() = 0;
  // The extents as last computed.
  virtual TFRect GetExtents() = 0;
  // True when the drawing is measured in millimetres.
  virtual bool GetMillimetres() = 0;
  // The layout shown; the model's current layout unless the picture says otherwise.
  virtual TsgDXFLayout* GetCurrentLayout() = 0;
  // The matrix that places the drawing in the picture.
  virtual TFMatrix GetRealImageMatrix() = 0;
};

// A picture made of plain values around a model (not owned).
class TsgDXFPictureData : public TsgDXFExportPicture {
 public:
  explicit TsgDXFPictureData(TsgDXFConverter* converter) : converter_(converter) {}

  TsgDXFConverter* GetConverter() override { return converter_; }
  std::string GetComment() override { return Comment; }
  TFRect GetExtents() override { return Extents; }
  bool GetMillimetres() override { return Millimetres; }
  // CurrentLayout when set, else the model's current layout.
  TsgDXFLayout* GetCurrentLayout() override;
  TFMatrix GetRealImageMatrix() override { return ImageMatrix; }

  std::string Comment;
  TFRect Extents = BadRect;
  bool Millimetres = true;
  TsgDXFLayout* CurrentLayout = nullptr;  // not owned
  TFMatrix ImageMatrix = IdentityMat();

 private:
  TsgDXFConverter* converter_;  // not owned
};

}  // namespace quorvi
