// Proxy entities: an object of a class this program does not know, shown through the entities made
// from its proxy graphics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/geom/rect.h"
#include "cad/model/lines_points.h"

namespace quorvi {

class TsgDXFProxy : public TsgDXFPenLine {
  SG_CLASS(TsgDXFProxy, TsgDXFPenLine)
 public:
  TsgDXFProxy() = default;
  ~TsgDXFProxy() override;

  TFRect GetBox() override { return box_; }
  std::int32_t GetCount() override { return static_cast<std::int32_t>(entities_.size()); }
  // None outside the list.
  TsgDXFEntity* GetEntity(std::int32_t index) override;
  TsgCADEnities GetEntType() override { return ceProxy; }
  // Every contained entity's own Invoke with the same arguments; the last non-zero result.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  // The pen line's announcement; the box is the union of the visible contained entities' boxes.
  void Loaded(TsgDXFConverter* converter) override;
  // Takes the entity over; true once the list is not empty.
  bool AddEntity(TsgDXFEntity* entity) override;

  // The proxy's raw records, kept as read so that they can be written back.
  std::vector<std::string>& Records() { return records_; }

 private:
  TFRect box_ = BadRect;
  std::vector<TsgDXFEntity*> entities_;  // owned
  std::vector<std::string> records_;
};

}  // namespace quorvi
