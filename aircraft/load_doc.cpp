/*
 * Holds the current load and copies it whole to and from LoadValues for dialogs that edit a copy.
 * Serialize writes each fill as whole hundredths clamped to int16 and divides by 100 on reading.
 */
#include "aircraft/load_doc.h"

#include "core/archive.h"
#include "platform/numtext.h"
#include "platform/rounding.h"

void CLoadDoc::Serialize(CArchive& ar) {
    ar.Io(m_nMassUnit);
    for (auto& m : m_nSeat) ar.Io(m);
    for (auto& m : m_nBaggage) ar.Io(m);
    for (auto& fill : m_fFill) {
        if (ar.IsStoring()) {
            // Example: 0.375 becomes 37.5 and rounds to 38, which reads back as 0.38. A fill of -1
            // is written as -100 and reads back as -1.
            ar.WriteI16(clampTo<int16_t>(floorHalf(static_cast<double>(fill) * 100.0)));
        } else {
            fill = static_cast<float>(ar.ReadI16() * 0.01);
        }
    }
}

bool LoadValues::IsMaximal() const {
    for (float f : fill)
        if (f != NOVALUE_FILL) return false;
    return true;
}

LoadValues CLoadDoc::GetValues() const { return {m_nMassUnit, m_nSeat, m_nBaggage, m_fFill}; }

void CLoadDoc::SetValues(const LoadValues& values) {
    m_nMassUnit = values.massUnit;
    m_nSeat = values.seat;
    m_nBaggage = values.baggage;
    m_fFill = values.fill;
}

bool CLoadDoc::IsMaximal() const { return GetValues().IsMaximal(); }
