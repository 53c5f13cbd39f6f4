#pragma once
// The ICAO flight plan: the items of the form, the entries typed by hand for
// single routes, and the file "FlPlDoc.ini" in the program directory.
//
// Where typed values live:
//   - items that belong to one route (speed, route, alternates and other
//     information, item 15/16/18) go into that route's flight-plan block,
//     saved with the route file; departure, destination and total EET, for
//     which the block has no room, go into this document's table of route
//     entries, keyed by the route file's path. A value typed for one route
//     therefore never shows on another, and it comes back with its route.
//   - every other item (aircraft, item 19, level, time, the signature) is
//     kept here; in manual mode the automatic fill leaves them alone.
//
// File layout (little-endian, texts as archive strings in Windows-1252):
//   header   14 bytes magic "VX FPL 1.00  " (NUL-padded), int16 version 1,
//            int32 0
//   items    in the order of FlightPlanItems::Serialize
//   settings int32 manual mode, int32 grey print background,
//            int32 signature is a bitmap, string signature text,
//            string signature bitmap file
//   table    int32 count, then per entry: string route path, string
//            departure, string destination, int32 total EET (hhmm)

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/document.h"

class CArchive;

// The lists of the form's choice items. The letters before the blank are
// what the form and the message show.
extern const std::array<const char*, 7> kFlightRulesTexts;  // "I (IFR)" ... "Z (VFR -> IFR)"
extern const std::array<const char*, 5> kFlightTypeTexts;   // "S (Planmäßig)" ...
extern const std::array<const char*, 3> kWakeTexts;         // "H (Schwer)", "M (Mittel)", "L (Leicht)"
extern const std::array<const char*, 5> kTransponderTexts;  // "N", "0", "2", "4", "C"
// The letters of entry `index` of one of the lists above; empty outside it.
template <size_t N>
std::string ChoiceLetters(const std::array<const char*, N>& texts, int index) {
    if (index < 0 || index >= static_cast<int>(N)) return {};
    const std::string text = texts[static_cast<size_t>(index)];
    return text.substr(0, text.find(' '));
}

struct FlightPlanItems {
    // ---- items 7 to 18 ------------------------------------------------------------------
    std::string ident;                 // 7
    int32_t flightRules = 1;           // 8, "V"
    int32_t flightType = 2;            // 8, "G"
    int32_t number = 1;                // 9
    std::string aircraftType;          // 9
    int32_t wake = 2;                  // 9, "L"
    std::string equipment = "S";       // 10
    int32_t transponder = 4;           // 10, "C"
    std::string departure;             // 13: four letters or "ZZZZ"
    int32_t time = 0;                  // 13, EOBT hhmm
    std::string speed = "N 100";       // 15
    std::string level = "VFR";         // 15
    std::string route;                 // 15
    std::string destination;           // 16
    int32_t totalEet = 0;              // 16, hhmm
    std::array<std::string, 2> alternates;  // 16
    std::string other;                 // 18
    // ---- item 19 --------------------------------------------------------------------------
    int32_t endurance = 0;  // hhmm
    int32_t persons = 1;
    int32_t radioUhf = 0, radioVhf = 0, radioElba = 0;
    int32_t survivalPolar = 0, survivalDesert = 0, survivalMaritime = 0, survivalJungle = 0;
    int32_t jacketLight = 0, jacketFlouresc = 0, jacketUhf = 0, jacketVhf = 0;
    int32_t dinghies = 0, dinghyCapacity = 0, dinghyCover = 0;
    std::string dinghyColour;
    std::string markings;
    std::string remarks;
    std::string pilot;
    std::array<std::string, 3> notTransmitted;  // remarks not for transmission

    void Serialize(CArchive& ar);
    bool operator==(const FlightPlanItems&) const = default;
};

// What the user typed for one route besides the route's own block.
struct FlightPlanRouteEntry {
    std::string departure;
    std::string destination;
    int32_t totalEet = 0;
    bool operator==(const FlightPlanRouteEntry&) const = default;
};

class CFlightPlanDoc : public CDocument {
public:
    static constexpr const char* kMagic = "VX FPL 1.00  ";
    static constexpr int kVersion = 1;
    // Route entries kept at most (the oldest paths in name order beyond it
    // are dropped when saving; a user never reaches it by hand).
    static constexpr int kMaxRouteEntries = 10000;

    FlightPlanItems m_Items;
    int32_t m_bManual = 0;           // manual mode: the fill leaves the general items alone
    int32_t m_bGreyBackground = 1;   // item boxes grey (1) or white (0) in print
    int32_t m_bSignatureBitmap = 0;  // the signature is the bitmap file, not the text
    std::string m_strSignature;      // as text
    std::string m_strSignatureFile;  // "sign.bmp", relative to the program directory or absolute

    // Reads the file; a missing file leaves the defaults silently, any
    // other failure says why, leaves the defaults wholly and keeps the file
    // (it is copied to "FlPlDoc.ini.bak" before the first save over it).
    bool OnOpenDocument(const std::string& path);
    // Writes atomically; the old file stays when the save fails.
    bool OnSaveDocument(const std::string& path);
    void Serialize(CArchive& ar);

    // ---- entries typed for one route ------------------------------------------------------
    const FlightPlanRouteEntry* FindRouteEntry(const std::string& routePath) const;
    void SetRouteEntry(const std::string& routePath, const FlightPlanRouteEntry& entry);
    void EraseRouteEntry(const std::string& routePath);
    const std::map<std::string, FlightPlanRouteEntry>& RouteEntries() const { return m_RouteEntries; }

    // ---- the route-changed flag ---------------------------------------------------------------
    // Called when the route is changed by editing (map, route dialogs): the
    // next fill takes the new route, and in manual mode the flag tells the
    // main window to remind the user how to return to automatic mode.
    void NoteRouteChanged();
    bool IsRouteChanged() const { return m_bRouteChanged; }
    // Returns the flag and clears it.
    bool TakeRouteChanged();

private:
    std::map<std::string, FlightPlanRouteEntry> m_RouteEntries;
    bool m_bRouteChanged = false;
    bool m_bKeepDamagedFile = false;
};
