#pragma once
// Decimal numbers as the data and the user write them: always with ".", shown and read
// through the locale's decimal point.
#include <string>
#include <string_view>

namespace qrt {

std::string LocaliseDecimal(std::string_view text);
// Parses a decimal text written with "." through the locale; false when it is not a number.
// The whole text (surrounding blanks aside) must be a finite decimal number.
bool ParseDecimal(std::string_view text, double& value);

}  // namespace qrt
