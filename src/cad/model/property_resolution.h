// The layer, colour and line weight an entity is drawn with: the by-layer and by-block rules
// followed through the chain of inserts that shows the entity (each insert knows the insert it is
// shown in while its block is walked).
#pragma once

#include "cad/model/class_tree.h"
#include "cad/model/entity.h"

namespace quorvi {

// The layer the entity is drawn on. Inside an insert, an entity on layer "0" (or on none) takes
// the insert's real layer. An external reference's layer stands for its container drawing's.
TsgDXFLayer* EntLayer(TsgDXFEntity* entity, TsgDXFInsert* insert);

// The colour the entity is drawn with: by-layer takes the effective layer's colour (inside a
// block, the colour of the first insert layer that is not "0"), by-block the colour of the nearest
// insert that has a definite one. With an effective layer the result is never clByLayer or
// clByBlock (unresolved rules give clNone, the default colour).
TColor EntColor(TsgDXFEntity* entity, TsgDXFInsert* insert);

// The line weight in millimetres the entity is drawn with, resolved the same way through the
// entity's own layer and the inserts; unresolved weights give 0.
double EntLineWeight(TsgDXFEntity* entity, TsgDXFInsert* insert);

}  // namespace quorvi
