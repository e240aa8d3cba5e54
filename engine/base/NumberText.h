// Numbers as text that reads back to the same bits. Recordings and the sim's JSON output write
// floats in their shortest exact form ("0.016666668", "61.5"), so a value copied from the output
// into a script, or a recorded frame replayed, is exactly the value the game had.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorblent {

void AppendNumber(std::string& out, float value);
void AppendNumber(std::string& out, double value);
void AppendNumber(std::string& out, std::int64_t value);

// The whole text must be the number; false otherwise (no partial reads, no surrounding spaces).
bool ParseNumber(std::string_view text, float* value);
bool ParseNumber(std::string_view text, double* value);
bool ParseNumber(std::string_view text, int* value);
bool ParseNumber(std::string_view text, std::uint32_t* value);

// The float as the nearest double whose shortest text is the float's shortest text (0.1f -> 0.1),
// so JSON writers that print doubles show the float as it is meant.
double FloatAsShortDouble(float value);

}  // namespace zorblent
