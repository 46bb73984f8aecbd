// What a load of an R12-or-older drawing gives, as the picture loads it: counts (the entities of
// model space, paper space and the block definitions, their vertices and attributes, the blocks,
// layers and line types, and the records the load says it left out), and the contents line by line
// (each layer, line type and block with what defines it, each entity with its class, layer, colour,
// line type, box and text, and the view) to tell a whole load from a changed one. Shared by the
// tests of the real drawings and of the program's templates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"

namespace quorvi::dwg12test {

// The bytes of a drawing file (empty when it cannot be read).
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LoadCounts {
  bool Loaded = false;
  std::int32_t Model = 0, Paper = 0, InBlocks = 0, Parts = 0;
  std::int32_t Blocks = 0, Layers = 0, LTypes = 0;
  std::int64_t Skipped = 0;

  bool operator==(const LoadCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LoadCounts& c) {
  if (!c.Loaded) return os << "{failed}";
  return os << "{model " << c.Model << ", paper " << c.Paper << ", in blocks " << c.InBlocks << ", parts " << c.Parts
            << ", blocks " << c.Blocks << ", layers " << c.Layers << ", line types " << c.LTypes << ", skipped "
            << c.Skipped << "}";
}

struct R12Load {
  LoadCounts Counts;
  std::vector<std::string> Contents;  // sorted
};

inline std::string EntityLine(TsgDXFEntity* e, const std::string& owner) {
  std::string s = owner + " " + e->ClassInfo().name;
  if (e->GetLayer() != nullptr) s += " layer=" + e->GetLayer()->GetName();
  s += " colour=" + std::to_string(e->GetColor());
  if (e->GetLineType() != nullptr) s += " ltype=" + e->GetLineType()->GetName();
  const TFRect box = e->GetBox();
  char b[160];
  std::snprintf(b, sizeof b, " box=%.9g,%.9g,%.9g,%.9g,%.9g,%.9g", box.TopLeft.X, box.TopLeft.Y, box.TopLeft.Z,
                box.BottomRight.X, box.BottomRight.Y, box.BottomRight.Z);
  s += b;
  if (auto* t = As<TsgDXFText>(e)) s += " text=" + t->GetText();
  return s;
}

inline R12Load LoadR12(const std::string& bytes) {
  R12Load r;
  TsgDWGImage image;
  std::istringstream in(bytes);
  try {
    image.LoadFromStream(in);
  } catch (const EdwgError&) {
    return r;
  }
  LoadCounts& c = r.Counts;
  c.Loaded = true;
  c.Skipped = image.SkippedObjects();
  TsgDWGConverter& conv = *image.Converter();
  auto add = [&](TsgDXFEntity* group, std::int32_t& n, const std::string& owner) {
    n += group->GetCount();
    for (std::int32_t i = 0; i < group->GetCount(); ++i) {
      TsgDXFEntity* e = group->GetEntity(i);
      c.Parts += e->GetCount();
      r.Contents.push_back(EntityLine(e, owner));
      for (std::int32_t k = 0; k < e->GetCount(); ++k) r.Contents.push_back(EntityLine(e->GetEntity(k), owner + " part"));
    }
  };
  TsgDXFBlock* model = conv.GetLayout(0)->GetPaperSpaceBlock();
  TsgDXFBlock* paper = conv.GetLayoutsCount() > 1 ? conv.GetLayout(1)->GetPaperSpaceBlock() : nullptr;
  add(model, c.Model, "model");
  if (paper != nullptr) add(paper, c.Paper, "paper");
  TsgDXFGroup* blocks = conv.GetSection(csBlocks);
  for (std::int32_t i = 0; i < blocks->GetCount(); ++i) {
    auto* b = static_cast<TsgDXFBlock*>(blocks->GetEntity(i));
    // The space blocks of the layouts are counted above.
    if (b == model || b == paper) continue;
    ++c.Blocks;
    r.Contents.push_back("block " + b->GetName());
    add(b, c.InBlocks, "in " + b->GetName());
  }
  c.Layers = conv.GetCount(csLayers);
  for (std::int32_t i = 0; i < c.Layers; ++i) {
    TsgDXFLayer* l = conv.GetLayer(i);
    r.Contents.push_back("layer " + l->GetName() + " colour=" + std::to_string(l->GetColor()) +
                         " flags=" + std::to_string(l->GetFlags()) + " visible=" + std::to_string(l->GetVisible()) +
                         " ltype=" + (l->GetLineType() != nullptr ? l->GetLineType()->GetName() : std::string()));
  }
  c.LTypes = conv.GetCount(csLTypes);
  for (std::int32_t i = 0; i < c.LTypes; ++i) {
    TsgDXFLineType* lt = conv.GetLType(i);
    r.Contents.push_back("ltype " + lt->GetName() + " dashes=" +
                         std::to_string(lt->GetLines() != nullptr ? lt->GetLines()->Count() : 0));
  }
  char view[96];
  const TFPoint direction = conv.GetVPort();
  std::snprintf(view, sizeof view, "view %.9g,%.9g,%.9g twist %.9g", direction.X, direction.Y, direction.Z,
                static_cast<double>(conv.GetAngle()));
  r.Contents.push_back(view);
  std::sort(r.Contents.begin(), r.Contents.end());
  return r;
}

inline LoadCounts CountLoad(const std::string& bytes) { return LoadR12(bytes).Counts; }

// How a damaged copy loaded against the intact drawing: failed; whole (the same contents, nothing
// reported); reported (the lines of the intact contents it lacks are no more than it reported);
// silent (anything else: fewer or other contents than it says).
enum class Outcome { Failed, Whole, Reported, Silent };

inline Outcome Judge(const R12Load& intact, const R12Load& got) {
  if (!got.Counts.Loaded) return Outcome::Failed;
  if (got.Counts.Skipped == 0) return got.Contents == intact.Contents ? Outcome::Whole : Outcome::Silent;
  std::vector<std::string> lost;
  std::set_difference(intact.Contents.begin(), intact.Contents.end(), got.Contents.begin(), got.Contents.end(),
                      std::back_inserter(lost));
  return static_cast<std::int64_t>(lost.size()) <= got.Counts.Skipped ? Outcome::Reported : Outcome::Silent;
}

// The figures of a sweep of damaged copies, by outcome.
struct Tally {
  int Failed = 0, Whole = 0, Reported = 0, Silent = 0;
  void Add(Outcome o) {
    switch (o) {
      case Outcome::Failed: ++Failed; break;
      case Outcome::Whole: ++Whole; break;
      case Outcome::Reported: ++Reported; break;
      case Outcome::Silent: ++Silent; break;
    }
  }
  int All() const { return Failed + Whole + Reported + Silent; }
};

inline std::ostream& operator<<(std::ostream& os, const Tally& t) {
  return os << t.All() << " flips: " << t.Failed << " fail, " << t.Whole << " whole, " << t.Reported << " reported, "
            << t.Silent << " silent";
}

}  // namespace quorvi::dwg12test
