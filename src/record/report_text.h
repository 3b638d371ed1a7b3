#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "record/record_context.h"

// The small pieces of text the report's documents share.

// `text` as XML character data or an attribute's value: the five special
// characters as entities, and the characters XML 1.0 cannot hold (C0
// controls but tab and line end, bytes that are no UTF-8) left out.
std::string XmlEscaped(std::string_view text);

// A decimal as the record holds it ("0.002900", "-8.41") without the
// trailing zeros of its fraction ("0.0029", "-8.41", "5"): a stored value
// as it was typed.
std::string Trimmed(std::string_view decimal);

// How many decimals a decimal has.
int DecimalsOf(std::string_view decimal);

// Whether `text` is a decimal of the record's form: an optional minus
// sign, digits, and a point with digits after it.
bool IsDecimal(std::string_view text);

// A decimal of at most six decimals in millionths, exactly ("7.663497":
// 7663497); empty for any other text and for magnitudes from 10^6 on,
// so that products of two such stay far inside 64 bits.
std::optional<std::int64_t> Millionths(std::string_view decimal);

// "2027-01-01 20:53".
std::string DateAndTime(const LocalTime& t);
