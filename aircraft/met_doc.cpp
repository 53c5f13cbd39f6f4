/*
 * Keeps the weather of one flight in 16-bit fields and converts it to the dialog's MetAerodrome
 * and to MetConditions in Celsius and hPa for the computation. The QNH is stored times 100 in InHg
 * and as a whole number otherwise. Each wind layer is kept in the wind unit. GetLegWind turns the
 * layers into east/north vectors in knots, weights each by its LayerShare of the leg's altitude
 * band, and turns the weighted sum back into a whole direction and speed.
 */
#include "aircraft/met_doc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/latlon.h"
#include "platform/numtext.h"
#include "platform/rounding.h"

namespace {


// A wind vector in knots that points toward the direction the wind comes from, so a 090° wind
// gives east = speed.
struct Vec {
    double east = 0.0;
    double north = 0.0;
};

Vec operator*(Vec v, double k) { return {v.east * k, v.north * k}; }
Vec operator+(Vec a, Vec b) { return {a.east + b.east, a.north + b.north}; }

// The wind at a whole-foot altitude m between two layers, linear in altitude.
Vec between(Vec lower, Vec upper, long lowerAlt, long upperAlt, long m) {
    const double span = static_cast<double>(upperAlt - lowerAlt);
    // The upper weight runs from 0 at lowerAlt to 1 at upperAlt. For example, 2250 ft between 1500
    // and 3000 takes half of each layer.
    return upper * (static_cast<double>(m - lowerAlt) / span) + lower * (static_cast<double>(upperAlt - m) / span);
}

}  // namespace

// ---- aerodromes ---------------------------------------------------------------------------

double CMetDoc::StoredQnh(int16_t stored, int unit) {
    // Example: a stored 2992 in InHg reads back as 29.92, and 1013.7 hPa is stored as 1013 because
    // it is truncated.
    return unit == DIM_INCHHG ? stored * 0.01 : static_cast<double>(stored);
}

int16_t CMetDoc::QnhToStore(double qnh, int unit) {
    if (unit == DIM_INCHHG) return clampTo<int16_t>(floorHalf(qnh * 100.0));
    return clampTo<int16_t>(truncateToLong(qnh));
}

MetAerodrome CMetDoc::GetDeparture() const {
    return {m_nDepartureTemperature, m_nDepartureTemperatureUnit,
            StoredQnh(m_nDepartureQnh, m_nDeparturePressureUnit), m_nDeparturePressureUnit, m_bDepartureWet != 0};
}

void CMetDoc::SetDeparture(const MetAerodrome& a) {
    m_nDepartureTemperatureUnit = static_cast<int16_t>(a.temperatureUnit);
    m_nDeparturePressureUnit = static_cast<int16_t>(a.pressureUnit);
    m_nDepartureTemperature = clampTo<int16_t>(a.temperature);
    m_nDepartureQnh = QnhToStore(a.qnh, a.pressureUnit);
    m_bDepartureWet = a.wet ? 1 : 0;
}

MetAerodrome CMetDoc::GetDestination() const {
    return {m_nDestinationTemperature, m_nDestinationTemperatureUnit,
            StoredQnh(m_nDestinationQnh, m_nDestinationPressureUnit), m_nDestinationPressureUnit,
            m_bDestinationWet != 0};
}

void CMetDoc::SetDestination(const MetAerodrome& a) {
    m_nDestinationTemperatureUnit = static_cast<int16_t>(a.temperatureUnit);
    m_nDestinationPressureUnit = static_cast<int16_t>(a.pressureUnit);
    m_nDestinationTemperature = clampTo<int16_t>(a.temperature);
    m_nDestinationQnh = QnhToStore(a.qnh, a.pressureUnit);
    m_bDestinationWet = a.wet ? 1 : 0;
}

MetConditions CMetDoc::GetDepartureConditions() const {
    const MetAerodrome a = GetDeparture();
    return {ConvertTemperature(a.temperature, a.temperatureUnit, DIM_C), ConvertPressure(a.qnh, a.pressureUnit, DIM_HPA),
            a.wet};
}

MetConditions CMetDoc::GetDestinationConditions() const {
    const MetAerodrome a = GetDestination();
    return {ConvertTemperature(a.temperature, a.temperatureUnit, DIM_C), ConvertPressure(a.qnh, a.pressureUnit, DIM_HPA),
            a.wet};
}

// ---- winds aloft -------------------------------------------------------------------------------

LegWind CMetDoc::GetLayerWind(int layer) const {
    // A layer index out of range gives a calm wind of 0° and 0 kt, and the setter ignores it.
    if (layer < 0 || layer >= kLayers) return {};
    return {m_nWindDirection[static_cast<size_t>(layer)], m_nWindSpeed[static_cast<size_t>(layer)]};
}

void CMetDoc::SetLayerWind(int layer, int direction, int speed) {
    if (layer < 0 || layer >= kLayers) return;
    m_nWindDirection[static_cast<size_t>(layer)] = clampTo<int16_t>(direction);
    m_nWindSpeed[static_cast<size_t>(layer)] = clampTo<int16_t>(speed);
}

double CMetDoc::LayerShare(long a, long b, long c, long d, long* middle) {
    // The layer edges are clipped to the leg. An edge outside the leg is replaced by the leg's
    // end.
    const long e = (a < c && c < b) ? c : a;
    const long f = (a < d && d < b) ? d : b;
    const long m = (e + f) / 2;
    if (middle) *middle = m;
    // The layer counts only if the middle of the clipped span lies in (c, d]. Example: for a leg
    // from 1000 to 4000, the layer from 0 to 1500 clips to 1000..1500 with middle 1250 and a share
    // of 500/3000. The layer from 5000 to 10000 clips to 1000..4000 with middle 2500 and gets 0.
    if (c >= m || d < m) return 0.0;
    // A leg at a single altitude lies wholly in the one layer whose range (c, d] contains that
    // altitude.
    if (a == b) return 1.0;
    return static_cast<double>(f - e) / static_cast<double>(b - a);
}

LegWind CMetDoc::GetLegWind(long a, long b) const {
    std::array<Vec, kLayers> layer;
    for (size_t i = 0; i < layer.size(); ++i) {
        // Speeds are converted to knots so that layers kept in other units can be summed.
        const double speed = ConvertSpeed(m_nWindSpeed[i], m_nWindUnit, DIM_KT);
        const double direction = m_nWindDirection[i] * navmath::degToRad;
        layer[i] = {std::sin(direction) * speed, std::cos(direction) * speed};
    }

    if (a > b) std::swap(a, b);
    Vec sum;
    if (a == NOVALUE_ALTITUDE || b == NOVALUE_ALTITUDE || b <= 0) {
        // No usable altitude band: the wind nearest the ground.
        sum = layer[0];
    } else {
        // The part of the leg below 0 ft is treated as 0 ft.
        a = std::max(a, 0L);
        long m = 0;
        const double s1 = LayerShare(a, b, 0, 1500, &m);
        sum = sum + layer[0] * s1;
        const double s2 = LayerShare(a, b, 1500, 3000, &m);
        // Between two layers, the wind is interpolated at the middle of the leg's overlap with
        // that band. Only the lowest band, 0 to 1500 ft, uses layer 0 directly.
        if (s2 != 0.0) sum = sum + between(layer[0], layer[1], 1500, 3000, m) * s2;
        const double s3 = LayerShare(a, b, 3000, 5000, &m);
        if (s3 != 0.0) sum = sum + between(layer[1], layer[2], 3000, 5000, m) * s3;
        const double s4 = LayerShare(a, b, 5000, 10000, &m);
        if (s4 != 0.0) sum = sum + between(layer[2], layer[3], 5000, 10000, m) * s4;
        // Any share left over, such as the part of a leg above 10000 ft, takes the top layer's
        // wind.
        sum = sum + layer[3] * (1.0 - (s1 + s2 + s3 + s4));
    }

    const double length = std::hypot(sum.east, sum.north);
    LegWind wind;
    // The speed is rounded half up. A speed of 0 keeps direction 0, which also avoids dividing by
    // a zero length.
    wind.speed = static_cast<int>(clampTo<int32_t>(floorHalf(length)));
    if (wind.speed > 0) {
        const double cosine = std::clamp(sum.north / length, -1.0, 1.0);
        const int angle = static_cast<int>(floorHalf(std::acos(cosine) * navmath::radToDeg));
        // acos gives 0 to 180° from north, and a westward vector mirrors it: east -10 with north 0
        // gives 90°, which becomes 270°.
        wind.direction = sum.east < 0.0 ? 360 - angle : angle;
    }
    return wind;
}

// ---- helpers ---------------------------------------------------------------------------------------

std::string CMetDoc::FormatPressure(double value, int fromUnit, int toUnit) {
    const double converted = ConvertPressure(value, fromUnit, toUnit);
    // Only InHg keeps two decimals; every other unit is shown as a whole number.
    if (toUnit == DIM_INCHHG) return formatFixed(converted, 2);
    return strFormat("%lld", floorHalf(converted));
}
