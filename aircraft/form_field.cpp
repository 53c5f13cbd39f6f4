/*
 * Reads and writes dimensioned dialog fields through a FieldRule. A rule with its own decimals
 * uses the decimal reader and writer with the kind's marker; any other rule uses the kind's
 * ReadField and WriteField. readValue turns the text into a number, checked turns that number into
 * a value or a message, and ReadRuleFieldKeeping reuses the stored value whenever WriteRuleField
 * would still show the same text.
 */
#include "aircraft/form_field.h"

#include <cmath>
#include <optional>

#include "platform/rounding.h"

namespace {

std::optional<double> readValue(const FieldRule& rule, std::string_view text, int unit) {
    if (rule.decimals < 0) return ReadField(rule.kind, text, unit);
    const double marker = FieldMarker(rule.kind, unit);
    const std::optional<double> v = ReadDecimalField(text, marker);
    // A missing value or the kind's marker is returned without rounding, so the marker stays
    // exact.
    if (!v || *v == marker) return v;
    const double scale = std::pow(10.0, rule.decimals);
    // Example with 2 decimals: 2.255 becomes 225.5, rounds half up to 226, and gives 2.26.
    const double rounded = static_cast<double>(floorHalf(*v * scale)) / scale;
    // The value is narrowed to float and widened again, so the result carries float precision.
    return static_cast<double>(static_cast<float>(rounded));
}

PlainFieldValue<double> checked(const FieldRule& rule, std::optional<double> value, int unit, int massUnit) {
    if (!value) return {std::nullopt, MissingValueMessage(rule.kind, unit)};
    const FieldCheck check = CheckField(rule.kind, *value, rule.required, rule.min, rule.max, unit, massUnit);
    if (!check) return {std::nullopt, check.message};
    return {*value, {}};
}

}  // namespace

PlainFieldValue<double> ReadRuleField(const FieldRule& rule, std::string_view text, int unit, int massUnit) {
    return checked(rule, readValue(rule, text, unit), unit, massUnit);
}

std::string WriteRuleField(const FieldRule& rule, double value, int unit) {
    if (rule.decimals < 0) return WriteField(rule.kind, value, unit);
    return WriteDecimalField(value, FieldMarker(rule.kind, unit), rule.decimals);
}

PlainFieldValue<double> ReadRuleFieldKeeping(const FieldRule& rule, std::string_view text, double stored,
                                             int unit, int massUnit) {
    // A stored value that is not finite is never kept; the text is always read again.
    if (std::isfinite(stored) && text == WriteRuleField(rule, stored, unit)) {
        return checked(rule, stored, unit, massUnit);
    }
    return ReadRuleField(rule, text, unit, massUnit);
}
