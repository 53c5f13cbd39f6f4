#pragma once
// The 20-byte header at the start of the terrain files: a 14-byte magic text
// (NUL-terminated), two zero bytes, the selected index and a record count.

#include <cstdint>
#include <string>

class CArchive;

struct ElevFileHeader {
    std::string magic;
    int16_t selected = -1;
    int16_t count = 0;

    static constexpr uint64_t kSize = 20;

    void Write(CArchive& ar) const;
    void Read(CArchive& ar);
};
