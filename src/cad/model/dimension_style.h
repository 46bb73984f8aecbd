// Dimension styles: the record of dimension variables (also the drawing-wide defaults of the
// header variables) and the DIMSTYLE table entry that carries one.
#pragma once

#include <cstdint>
#include <string>

#include "cad/model/entity.h"

namespace quorvi {

// Vertical text position (DIMTAD).
enum TsgDimTextPosVert : std::uint8_t { pvCenter = 0, pvAbove = 1, pvOutSide = 2, pvJIS = 3 };

// Arrow kind 255: "not set", the common kind (DIMBLK) applies.
inline constexpr std::uint8_t cnstArrowNotSet = 255;

// The dimension variables, with the defaults of a new drawing.
struct TsgDimStyle {
  bool Alt = false;                     // DIMALT
  double AltF = 1.0;                    // DIMALTF
  std::string APost;                    // DIMAPOST
  double Asz = 0.18;                    // DIMASZ arrow size
  std::uint8_t Blk = 0;                 // DIMBLK common arrow kind, 0..20
  std::uint8_t Blk1 = cnstArrowNotSet;  // DIMBLK1
  std::uint8_t Blk2 = cnstArrowNotSet;  // DIMBLK2
  std::uint8_t LdrBlk = cnstArrowNotSet;  // DIMLDRBLK
  double Cen = 0.0;                     // DIMCEN centre mark size
  TColor ClrD = clByBlock;              // DIMCLRD dimension line colour
  TColor ClrE = clByBlock;              // DIMCLRE extension line colour
  TColor ClrT = clByBlock;              // DIMCLRT text colour
  bool SD1 = false;                     // DIMSD1
  bool SD2 = false;                     // DIMSD2
  bool SE1 = false;                     // DIMSE1
  bool SE2 = false;                     // DIMSE2
  std::int32_t Dec = 4;                 // DIMDEC
  double Exe = 0.18;                    // DIMEXE
  double Exo = 0.0625;                  // DIMEXO
  double Gap = 0.0625;                  // DIMGAP
  double LFac = 1.0;                    // DIMLFAC
  double LwD = -1.0;                    // DIMLWD (by layer)
  double LwE = -1.0;                    // DIMLWE
  std::string Post;                     // DIMPOST
  double Scale = 1.0;                   // DIMSCALE
  std::int32_t Tad = pvCenter;          // DIMTAD, a TsgDimTextPosVert widened
  bool Tih = true;                      // DIMTIH
  std::int32_t Tix = 0;                 // DIMTIX
  bool Toh = true;                      // DIMTOH
  double Txt = 0.18;                    // DIMTXT
};

}  // namespace quorvi
