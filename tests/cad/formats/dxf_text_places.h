// The outside check that a reader finds every single-line text of a saved drawing where the model
// draws it (text_places.py): the boxes the model draws its texts in, written beside the file.
#pragma once

#include <fstream>
#include <set>
#include <string>

#include "cad/formats/dxf_test_util.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/mtext.h"
#include "cad/model/text.h"
#include "platform/numbers.h"

namespace quorvi::dxftest {

namespace detail {

inline void WriteTextBox(std::ofstream& out, TsgDXFText* text) {
  out << HexHandle(text->GetHandle());
  const TFRect box = text->GetBox();
  if (IsBadRect(box)) {
    out << " none\n";
    return;
  }
  for (double v : {box.Left(), box.Bottom(), box.Right(), box.Top()}) out << ' ' << format_general(v);
  out << '\n';
}

inline void WriteBlockTextBoxes(std::ofstream& out, TsgDXFBlock* block) {
  for (TsgDXFEntity* e : block->Children()) {
    const TsgCADEnities kind = e->GetEntType();
    if (kind == ceText || kind == ceAttdef || kind == ceAttrib) WriteTextBox(out, As<TsgDXFText>(e));
    if (auto* insert = As<TsgDXFInsert>(e))
      for (TsgDXFAttrib* a : insert->Attribs()) WriteTextBox(out, a);
  }
}

}  // namespace detail

// Writes the box of every text of every block and layout of the model into `boxes`, then runs
// text_places.py on the saved file. Status 0 when every text's points lie in its box, 77 when the
// reader is not installed.
inline RunResult RunTextPlaces(TsgDXFConverter& conv, const std::string& dxf, const std::string& boxes) {
  {
    std::ofstream out(boxes);
    std::set<TsgDXFBlock*> done;
    auto walk = [&](TsgDXFBlock* block) {
      if (block != nullptr && done.insert(block).second) detail::WriteBlockTextBoxes(out, block);
    };
    if (TsgDXFGroup* blocks = conv.GetSection(csBlocks))
      for (TsgDXFEntity* e : blocks->Children()) walk(As<TsgDXFBlock>(e));
    for (std::int32_t i = 0; i < conv.GetLayoutsCount(); ++i) walk(conv.GetLayout(i)->SpaceBlockIfAny());
  }
  return RunProgram({kPython, ScriptPath("text_places.py"), dxf, boxes});
}

}  // namespace quorvi::dxftest
