// The stored value forms inside fixed-length records.
//
// A record is a std::string of fixed length; fields are addressed by 1-based byte position, as the
// record layouts give them. Every record layout, the demo builder and the tools read and write
// fields through these functions only, so that the byte forms are decided in one place:
//   - 2-byte and 4-byte integers: two's complement, low byte first;
//   - 4-byte and 8-byte reals: IEEE 754, low byte first;
//   - texts: blank padded on the right (a longer text is cut);
//   - numbers held as text: a left-aligned number text, blank padded; a blank text reads 0.
//
// Bounds: a position below 1, a negative length, or a field that does not lie wholly inside the
// record throws std::out_of_range; nothing is read or written then (a put changes no byte).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace so::frame {

std::int16_t GetInt2(std::string_view record, int position);
void PutInt2(std::string& record, int position, std::int16_t value);

std::int32_t GetInt4(std::string_view record, int position);
void PutInt4(std::string& record, int position, std::int32_t value);

float GetReal4(std::string_view record, int position);
void PutReal4(std::string& record, int position, float value);

double GetReal8(std::string_view record, int position);
void PutReal8(std::string& record, int position, double value);

// The length characters at position, as they stand (trailing blanks included).
std::string GetText(std::string_view record, int position, int length);
// Writes text into the length characters at position: cut when longer, blank padded when shorter.
void PutText(std::string& record, int position, int length, std::string_view text);

// The run time's decimal text of a double: a leading blank for zero and positive numbers, "-" for
// negative ones; up to 16 significant digits; no zero before the point (".25", "-.25"); numbers
// that need more than 16 digits written out take the exponent form with "D" ("1D+16", "1.5D-17").
std::string DecimalText(double value);

// The ordinary text-to-number conversion: leading blanks are passed over, then an optional sign,
// digits with an optional decimal point and an optional exponent ("E" or "D"); reading stops at the
// first character that cannot continue the number. Nothing readable (a blank text) gives 0, and so
// does a value beyond the range of a double.
double NumberTextValue(std::string_view text);

// A number held as text in the length characters at position.
double GetNumberText(std::string_view record, int position, int length);
// Writes a number text left-aligned into the length characters at position: its leading blanks
// (the sign position of a positive number) are dropped, the rest is cut or blank padded to length.
// Returns false when the field is too short for the sign and digits before the decimal point, i.e.
// when cutting changed the number by more than its decimals; the cut text is written all the same.
bool PutNumberText(std::string& record, int position, int length, std::string_view numberText);

}  // namespace so::frame
