/*
 * Resolves the layer, colour and line weight an entity is drawn with. EntLayer picks the effective
 * layer, and EntColor builds on it. EntColor and EntLineWeight then settle by-layer and by-block
 * values by walking outward through the insert chain via GetOwnerInsert, stopping at the first
 * definite value.
 */
#include "cad/model/property_resolution.h"

#include "cad/model/inserts.h"
#include "cad/model/table_items.h"

namespace quorvi {

namespace {

bool IsLayerZero(const TsgDXFLayer* layer) { return layer != nullptr && layer->GetName() == "0"; }

// A layer that exists and is not layer "0".
bool IsNamedLayer(const TsgDXFLayer* layer) { return layer != nullptr && !IsLayerZero(layer); }

bool IsByRule(TColor c) { return c == clByLayer || c == clByBlock; }

}  // namespace

TsgDXFLayer* EntLayer(TsgDXFEntity* entity, TsgDXFInsert* insert) {
  if (entity == nullptr) return nullptr;
  TsgDXFLayer* layer = entity->GetLayer();
  if (layer != nullptr) {
    // A layer with a container layer is replaced by that container before any rule is applied.
    if (TsgDXFLayer* container = layer->GetContainerLayer()) layer = container;
  }
  // Outside an insert, or on a named layer, the entity's own layer is kept; layer "0" or no layer
  // takes the insert's real layer.
  if (insert == nullptr || IsNamedLayer(layer)) return layer;
  return insert->RealLayer();
}

TColor EntColor(TsgDXFEntity* entity, TsgDXFInsert* insert) {
  if (entity == nullptr) return clNone;
  TsgDXFLayer* layer = EntLayer(entity, insert);
  TColor c = entity->GetColor();
  if (c < 0) c = clNone;
  if (layer == nullptr) return c;
  if (c == clByLayer && IsNamedLayer(layer)) c = layer->GetColor();
  if (IsByRule(c)) {
    if (insert == nullptr || (c == clByLayer && IsNamedLayer(layer))) {
      if (c == clByLayer) c = layer->GetColor();
    } else {
      TsgDXFInsert* last = nullptr;
      // Walks outward: by-block takes each insert's colour, by-layer takes the colour of the
      // insert's layer if it is named, until a definite colour appears.
      for (TsgDXFInsert* ins = insert; ins != nullptr; ins = ins->GetOwnerInsert()) {
        last = ins;
        if (c == clByBlock) c = ins->GetColor();
        TsgDXFLayer* insLayer = EntLayer(ins, nullptr);
        if (c == clByLayer && IsNamedLayer(insLayer)) c = insLayer->GetColor();
        if (!IsByRule(c)) break;
      }
      // A colour still by-layer after the walk takes the outermost insert's layer colour, even
      // when that layer is "0".
      TsgDXFLayer* lastLayer = last != nullptr ? EntLayer(last, nullptr) : nullptr;
      if (lastLayer != nullptr && c == clByLayer) c = lastLayer->GetColor();
    }
  }
  if (c == clByLayer) c = layer->GetColor();
  if (IsByRule(c)) c = clNone;
  return c;
}

double EntLineWeight(TsgDXFEntity* entity, TsgDXFInsert* insert) {
  if (entity == nullptr) return 0.0;
  double w = entity->GetLineWeight();
  if (w >= 0.0) return w;
  if (w < fLineWeightByBlock) w = 0.0;
  TsgDXFLayer* layer = entity->GetLayer();
  if (layer == nullptr) return w;
  // Negative weights other than by-block and default are treated as by-layer.
  if (w < 0.0 && w != fLineWeightByBlock && w != fLineWeightDefault) w = fLineWeightByLayer;
  if (w == fLineWeightByLayer && IsNamedLayer(layer)) w = layer->GetLineWeight();
  if (w == fLineWeightByLayer || w == fLineWeightByBlock) {
    if (insert == nullptr || (w == fLineWeightByLayer && IsNamedLayer(layer))) {
      if (w == fLineWeightByLayer) w = layer->GetLineWeight();
    } else {
      for (TsgDXFInsert* ins = insert; ins != nullptr; ins = ins->GetOwnerInsert()) {
        if (w == fLineWeightByBlock) w = ins->GetLineWeight();
        if (w == fLineWeightByLayer) {
          // Unlike the colour walk, the insert's own layer is read directly, without container
          // substitution.
          TsgDXFLayer* insLayer = ins->GetLayer();
          if (IsNamedLayer(insLayer)) w = insLayer->GetLineWeight();
        }
        if (w != fLineWeightByBlock && w != fLineWeightByLayer) break;
      }
    }
  }
  if (w == fLineWeightByLayer) w = layer->GetLineWeight();
  // Whatever is still a rule (or any other negative value) draws with the thinnest pen.
  if (w < 0.0) w = 0.0;
  return w;
}

}  // namespace quorvi
