#pragma once
// What a Garmin receiver speaks: the link, command and application protocols
// with their data record numbers, from the receiver's protocol array or,
// when it sends none, from the table of known products.

#include <cstdint>
#include <string>
#include <vector>

class CGarminCapabilities {
public:
    uint16_t m_nPhysical = 0;
    uint16_t m_nLink = 0;     // 0, 1 (L001), 2 (L002)
    uint16_t m_nCommand = 0;  // 10 (A010), 11 (A011)
    uint16_t m_nWptProtocol = 0, m_nWptRecord = 0;
    uint16_t m_nRteProtocol = 0, m_nRteHeader = 0, m_nRteWptRecord = 0, m_nRteLinkRecord = 0;
    uint16_t m_nTrkProtocol = 0, m_nTrkHeader = 0, m_nTrkPointRecord = 0;
    uint16_t m_nPrxProtocol = 0, m_nPrxRecord = 0;
    uint16_t m_nAlmProtocol = 0, m_nAlmRecord = 0;
    uint16_t m_nDateTimeProtocol = 0, m_nDateTimeRecord = 0;
    uint16_t m_nFlightBookProtocol = 0, m_nFlightBookRecord = 0;
    uint16_t m_nPositionProtocol = 0, m_nPositionRecord = 0;
    uint16_t m_nPvtProtocol = 0, m_nPvtRecord = 0;
    // Further protocols (A900-A903, A906, A1000-A1009 with 1005, 1006 and
    // 1009 kept as 910, 911 and 912) and the records given for them.
    struct Other {
        uint16_t protocol = 0;
        std::vector<uint16_t> records;
    };
    std::vector<Other> m_others;
    uint16_t m_nProductId = 0;
    double m_dSoftwareVersion = 0;  // 3.61 for 361
    std::string m_strProduct;       // the first text of the product data

    // Reads the product data (identifier 255); false when shorter than 4 bytes.
    bool DecodeProductData(const uint8_t* data, size_t n);
    // Fills the record from a protocol array (identifier 253). `trace` gets
    // "%c%d " per entry and the closing "nBlkSize=..." line.
    void DecodeProtocolArray(const uint8_t* data, size_t n, std::string* trace = nullptr);
    // Fills the record from the product table; false for a product it does
    // not know (the record then stays as it was).
    bool SetCapabilitiesForProduct();
    // The record as lines of text ("Wegpunkte: A100 D108" ...), for gps-info.
    std::string Describe() const;

private:
    uint16_t lastApplication_ = 0;
};
