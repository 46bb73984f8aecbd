/*
 * Resets a control point: texts and numbers to zero, but every checklist answer to 1 (yes).
 */
#include "survey/records.h"

#include <cstring>

namespace quorvi {

void TCPTail::Clear() {
  std::memset(PointName, 0, sizeof PointName);
  std::memset(Start, 0, sizeof Start);
  std::memset(End, 0, sizeof End);
  Lat = Lon = EllHeight = N = E = PointValue6 = 0;
  VarN = VarE = VarH = 0;
  for (auto& answer : Answers) answer = 1;
  std::memset(Remarks, 0, sizeof Remarks);
  SessionCount = 0;
}

}  // namespace quorvi
