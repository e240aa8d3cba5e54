// JSON as the sim prints it: one line, numbers in their shortest form that reads back exactly (the
// JSON library's own printer is exact but not always shortest: 2.0166655000000002 for 2.0166655).
#pragma once

#include <string>

#include "devtools/FieldTable.h"

namespace zorblent {

std::string JsonLine(const Json& value);

}  // namespace zorblent
