// Reads an element's "behaviours": the motion behaviours the scene attaches to it, each an object
// with a "type" and that type's own settings, e.g. {"type": "UIWobble", "rotationScale": 6}.
// Unknown types and settings, values out of range, a repeater on an element without a button and
// two behaviours that would drive the same property are problems.
#pragma once

#include <string>

#include "engine/base/JsonReader.h"
#include "platform/Scene.h"

namespace zorblent {

void ReadBehaviours(JsonReader& r, const Json& j, const std::string& where, Element& element);

}  // namespace zorblent
