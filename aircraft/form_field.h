#pragma once
// A dimensioned dialog field with its check: the field kind, the range in the
// kind's reference unit (see CheckField) and whether it must be filled in.
// The aircraft and weather dialogs describe their fields with these rules and
// read them through ReadRuleField, so the dialogs only show the messages.

#include <string>
#include <string_view>

#include "core/unit_fields.h"

struct FieldRule {
    FieldKind kind;
    double min;
    double max;
    bool required;
    // Decimals shown and kept in place of the kind's own (-1: the kind's),
    // for a value that is finer than its kind is usually written.
    int decimals = -1;
};

// Reads `text` in `unit` and checks it against the rule. The value is in its
// stored form (whole numbers for the whole-number kinds, a rule's own
// decimals rounded half up); on failure there is no value and the message to
// show. A moment takes its arm unit as `unit` and its mass unit as `massUnit`.
PlainFieldValue<double> ReadRuleField(const FieldRule& rule, std::string_view text, int unit,
                                      int massUnit = DIM_UNKNOWN);

// The text a value shows in a rule's field; empty for the kind's marker.
std::string WriteRuleField(const FieldRule& rule, double value, int unit);

// Like ReadRuleField for a field that showed `stored`: when the text is still
// the one `stored` gives, the field was not changed and keeps `stored`
// exactly (checked, not read again), so a value finer than the field shows
// never loses its digits through an edit elsewhere.
PlainFieldValue<double> ReadRuleFieldKeeping(const FieldRule& rule, std::string_view text, double stored,
                                             int unit, int massUnit = DIM_UNKNOWN);
