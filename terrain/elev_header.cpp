/*
 * Reads and writes the header fields in one fixed order; the two padding bytes are written as zero
 * and skipped on reading.
 */
#include "terrain/elev_header.h"

#include "core/archive.h"

void ElevFileHeader::Write(CArchive& ar) const {
    ar.WriteFixedText(magic, 14);
    ar.WriteU8(0);
    ar.WriteU8(0);
    ar.WriteI16(selected);
    ar.WriteI16(count);
}

void ElevFileHeader::Read(CArchive& ar) {
    magic = ar.ReadFixedText(14);
    ar.ReadU8();
    ar.ReadU8();
    selected = ar.ReadI16();
    count = ar.ReadI16();
}
