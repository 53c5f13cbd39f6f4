/*
 * Reads and writes the aircraft database, a fixed-size header whose text picks one of three record
 * layouts, followed by whole records whose count follows from the file length. ReadPlaneFile
 * matches the header and turns each record into a current CPlane by format: format 1 is decoded
 * field by field, format 2 is padded into the current packed layout, and format 3 is unpacked as
 * it stands. Writing always emits the current header and packed records, either as bytes in memory
 * or to a file. The two message functions turn a read result or a damaged end into German text.
 */
#include "aircraft/plane_file.h"

#include <algorithm>
#include <cstring>

#include "core/archive.h"
#include "platform/paths.h"

namespace {

// The texts are shorter than kPlaneHeaderSize; storePlanes pads them with zero bytes and
// PlaneFormatOfHeader stops at the first NUL, so the padding never takes part in the match.
constexpr const char* kHeaders[] = {"VX PL  1.00  ", "VX PL  2.10  ", "VX PL  3.00  "};
// Indexed by format minus one, in step with kHeaders; the last entry ties format 3 to the size of
// the current record.
constexpr size_t kRecordSizes[] = {98, 240, CPlane::kRecordSize};

// Format 2 is the current record without the flight-plan block: the first
// 234 bytes, then the two reserved words.
constexpr size_t kFlightPlanOffset = 234;

}  // namespace

const char* PlaneHeaderText(int format) {
    // Formats outside 1 to 3 give an empty text here and a zero size below, instead of indexing
    // past the tables.
    if (format < 1 || format > 3) return "";
    return kHeaders[format - 1];
}

size_t PlaneRecordSize(int format) {
    if (format < 1 || format > 3) return 0;
    return kRecordSizes[format - 1];
}

int PlaneFormatOfHeader(const std::vector<uint8_t>& header) {
    if (header.size() < kPlaneHeaderSize) return 0;
    const char* text = reinterpret_cast<const char*>(header.data());
    // strnlen stops at kPlaneHeaderSize when the header holds no NUL, so a header full of text
    // still gives a bounded string, which then matches none of the formats.
    const std::string name(text, strnlen(text, kPlaneHeaderSize));
    for (int format = 1; format <= 3; ++format) {
        if (name == kHeaders[format - 1]) return format;
    }
    return 0;
}

CPlane ConvertPlaneFormat1(const uint8_t* record) {
    // The archive reads from a copy of exactly one format-1 record, so the reads below walk its
    // fields in file order; the skipped blocks must still be read to keep the later fields at
    // their offsets.
    CArchive ar(std::vector<uint8_t>(record, record + PlaneRecordSize(1)));
    CPlane p;  // kt, ft/min, litres, kg and m: the units of a new record
    p.m_strName = ar.ReadFixedText(CPlane::kNameBytes, CodePage::Cp850);
    p.m_fCruiseSpeed = ar.ReadI16();
    // Format 1 has one speed and one flow, so descent takes the cruise values.
    p.m_fDescentSpeed = p.m_fCruiseSpeed;
    p.m_fCruiseFlow = ar.ReadFloat();
    p.m_fDescentFlow = p.m_fCruiseFlow;
    p.m_fClimbSpeed = ar.ReadI16();
    p.m_fClimbFlow = ar.ReadFloat();
    p.m_fClimbRate = ar.ReadI16();
    // The descent rate is the climb rate negated: a climb of 500 gives -500.
    p.m_fDescentRate = -p.m_fClimbRate;
    ar.ReadBlock(4);  // unused
    p.m_TakeOff.m_fObstacle[0] = ar.ReadI16();
    p.m_Landing.m_fObstacle[0] = ar.ReadI16();
    ar.ReadBlock(4);  // unused
    p.m_fEmptyMass = ar.ReadFloat();
    p.m_fEmptyMoment = ar.ReadFloat();
    p.m_fTankUsable[0] = ar.ReadFloat();
    p.m_fTankUnusable[0] = ar.ReadFloat();
    p.m_fTankArm[0] = ar.ReadFloat();
    p.m_fSeatArm[0] = ar.ReadFloat();
    p.m_fSeatArm[1] = ar.ReadFloat();
    p.m_fBaggageArm[0] = ar.ReadFloat();
    p.m_fBaggageArm[1] = ar.ReadFloat();
    // One maximum mass serves as the take-off and landing mass and as the mass of the first CG
    // row.
    const float mtow = ar.ReadFloat();
    p.m_TakeOff.m_fMass[0] = mtow;
    p.m_Landing.m_fMass[0] = mtow;
    p.m_fCgMass[0] = mtow;
    p.m_fCgForward[0] = ar.ReadFloat();
    p.m_fCgAft[0] = ar.ReadFloat();
    p.m_fCgMass[1] = ar.ReadFloat();
    p.m_fCgForward[1] = ar.ReadFloat();
    p.m_fCgAft[1] = ar.ReadFloat();

    // The counts match what was filled above: two seat arms, two baggage arms, one tank and two CG
    // rows.
    p.m_nReservedTakeOff = 1;
    p.m_nReservedLanding = 1;
    p.m_nSeatRows = 2;
    p.m_nBaggageCompartments = 2;
    p.m_nTanks = 1;
    p.m_nCgRows = 2;
    return p;
}

CPlane ConvertPlaneFormat2(const uint8_t* record) {
    // Value-initialised, so the flight-plan block between the two copies stays all zero.
    CPlane::Packed packed{};
    std::memcpy(packed.data(), record, kFlightPlanOffset);
    // The tail is the last 240 - 234 = 6 bytes of the record, placed after the flight-plan block.
    std::memcpy(packed.data() + kFlightPlanOffset + CPlaneFlightPlan::kSize, record + kFlightPlanOffset,
                PlaneRecordSize(2) - kFlightPlanOffset);
    return CPlane::Unpack(packed);
}

PlaneReadResult ReadPlaneFile(const std::string& path, PlaneFileContents& out) {
    // Cleared first so each early return leaves `out` empty; records collect in `read` and reach
    // `out` only after the whole file was read.
    out = PlaneFileContents{};
    if (!fileExists(path)) return PlaneReadResult::Missing;
    PlaneFileContents read;
    try {
        CArchive ar(path, CArchive::load);
        const uint64_t length = ar.GetFileLength();
        if (length < kPlaneHeaderSize) return PlaneReadResult::BadHeader;
        read.format = PlaneFormatOfHeader(ar.ReadBlock(kPlaneHeaderSize));
        if (read.format == 0) return PlaneReadResult::BadHeader;
        const size_t size = PlaneRecordSize(read.format);
        // Example: with 408-byte records, a file of 20 + 2 * 408 + 100 bytes gives count 2 and
        // damagedEnd true; the last 100 bytes are never read.
        read.damagedEnd = (length - kPlaneHeaderSize) % size != 0;
        const uint64_t count = (length - kPlaneHeaderSize) / size;
        ar.CheckCount(static_cast<int64_t>(count), size, "aircraft");
        read.planes.reserve(static_cast<size_t>(count));
        for (uint64_t i = 0; i < count; ++i) {
            const std::vector<uint8_t> record = ar.ReadBlock(size);
            switch (read.format) {
                case 1:
                    read.planes.push_back(ConvertPlaneFormat1(record.data()));
                    break;
                case 2:
                    read.planes.push_back(ConvertPlaneFormat2(record.data()));
                    break;
                // Format 3 records already have the current layout and are copied into a Packed
                // unchanged.
                default: {
                    CPlane::Packed packed;
                    std::copy(record.begin(), record.end(), packed.begin());
                    read.planes.push_back(CPlane::Unpack(packed));
                    break;
                }
            }
        }
        ar.Close();
    } catch (const FileError& e) {
        // Only `problem` is set; the planes of `out` are still the empty value from the start.
        out.problem = ProblemOf(e);
        return PlaneReadResult::Unreadable;
    } catch (const ArchiveError& e) {
        // The file changed its length while it was read.
        out.problem = ProblemOf(e);
        return PlaneReadResult::Unreadable;
    }
    out = std::move(read);
    return PlaneReadResult::Ok;
}

namespace {

void storePlanes(CArchive& ar, const std::vector<CPlane>& planes) {
    // Zero-initialised so the bytes after the header text are NUL, as PlaneFormatOfHeader expects.
    uint8_t header[kPlaneHeaderSize] = {};
    const char* text = PlaneHeaderText(kPlaneFormatCurrent);
    std::memcpy(header, text, std::strlen(text));
    ar.WriteRaw(header, sizeof header);
    for (const CPlane& plane : planes) {
        const CPlane::Packed packed = plane.Pack();
        ar.WriteRaw(packed.data(), packed.size());
    }
}

}  // namespace

std::vector<uint8_t> PlaneFileBytes(const std::vector<CPlane>& planes) {
    CArchive ar;
    storePlanes(ar, planes);
    // The same bytes WritePlaneFile stores, built in an in-memory archive.
    return ar.Bytes();
}

void WritePlaneFile(const std::string& path, const std::vector<CPlane>& planes) {
    CArchive ar(path, CArchive::store);
    storePlanes(ar, planes);
    ar.Close();
}

std::string PlaneReadMessage(PlaneReadResult result, const std::string& path, FileProblem problem) {
    switch (result) {
        case PlaneReadResult::Ok:
            return {};
        case PlaneReadResult::Missing:
            return "Die Flugzeugdatenbank »" + path + "« ist nicht vorhanden.";
        case PlaneReadResult::Unreadable:
            return WithReason("Die Flugzeugdatenbank »" + path + "« kann nicht gelesen werden.", problem);
        case PlaneReadResult::BadHeader:
            return "Die Datei »" + path + "« ist keine Flugzeugdatenbank (unbekannter Dateikopf).";
    }
    // Reached only for a value outside the enumerators, since each case returns.
    return {};
}

std::string PlaneDamagedEndMessage(const std::string& path, bool backup) {
    std::string text = "Die Flugzeugdatenbank »" + path +
                       "« ist am Ende beschädigt: Ihr letztes Flugzeug ist unvollständig und wurde nicht gelesen.";
    if (backup) text += " Vor dem nächsten Speichern wird die Datei als »" + path + ".bak« aufbewahrt.";
    return text;
}
