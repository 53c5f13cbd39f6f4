#pragma once
// The NMEA 0183 framing as a pure function of bytes in, items out: a
// sentence with a correct checksum, a sentence with a wrong one, or a
// fragment that is no sentence (text before the first "$", a sentence cut
// off by the next "$" or by its line end before the checksum, a line longer
// than a sentence can be). Lines may end in CR LF or in LF alone; any talker
// is taken. The scanner keeps the piece of a sentence that a chunk ends in.

#include <cstddef>
#include <cstdint>
#include <string>

#include "gps/nmea_event.h"

enum class NmeaItem { None, Sentence, ChecksumError, Fragment };

class NmeaScanner {
public:
    // The longest line taken from "$" to its end: the address, a body of
    // 255 characters, the checksum and the line end.
    static constexpr size_t kMaxLine = 6 + CNmeaEvent::kMaxBody + 5;

    // Consumes bytes from `data` until one item is complete (returned in
    // `item`, a sentence or a sentence with a wrong checksum in `event`) or
    // the bytes are used up (item None). Returns the count consumed.
    size_t Scan(const uint8_t* data, size_t n, NmeaItem& item, CNmeaEvent& event);
    // Bytes consumed since the last sentence (right or wrong checksum): a
    // receiver that sends something else grows this without end.
    size_t BytesWithoutSentence() const { return bytesWithout_; }
    void Reset();

private:
    enum class State { Hunting, InSentence, Discarding };
    // Classifies the line between "$" and its line end.
    NmeaItem Finish(const char* line, size_t length, CNmeaEvent& event);

    State state_ = State::Hunting;
    bool junk_ = false;  // text other than line ends seen while hunting
    std::string line_;   // the sentence so far, after its "$"
    size_t bytesWithout_ = 0;
};
