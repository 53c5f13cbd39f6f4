/*
 * Holds the program's texts in one constant table sorted by number and looks them up by binary
 * search. LoadStr turns a number into its text, or into an empty text when no entry has that
 * number, so a caller never gets a null pointer. FormatStr uses the looked-up text as a
 * printf-style format for its extra arguments. The compiler checks the sort order the lookup
 * depends on, so an entry placed out of order stops the build rather than making some numbers
 * unfindable at run time.
 */
#include "platform/string_table.h"

#include <algorithm>
#include <cstdarg>
#include <iterator>

#include "platform/numtext.h"

namespace {

// One text and the number it is looked up by; the numbers are sparse, so the table is searched
// rather than indexed.
struct StringEntry {
    // The sort check below lets two equal numbers sit side by side; LoadStr would then return the
    // first of them.
    int id;
    // Points at a string literal, which lives for the whole run, so callers may keep the pointer
    // LoadStr hands back.
    const char* text;
};

// Kept in ascending order of the number.
constexpr StringEntry kStrings[] = {
    // Status bar panes of the main window.
    {300, "Position: "},
    {301, "Elevation: "},
    {302, "Speed: "},
    {1032, "VX.ini"},
    {1033, "VXplanes.pln"},
    {1034, "VXelev.lev"},
    {1035, "VXelev.ela"},
    {1036, "ScanMaps.scm"},
    {1037, "SeaElev.ctb"},
    {1038, "FlightElev.ctb"},
    {1039, "VXmap.ctb"},
    // Terrain files.
    {1057, "VX ELA 1.00  "},
    {1058, "VX LEV 1.00  "},
    // Track file, KML, GCAS and GPX export.
    {1059, "Track 1.0"},
    {1060, "Track 2.0"},
    // Airspace files.
    {1061, "VX SPA 1.00  "},
    {1062, "VX SEG 1.00  "},
    // Track file (continued).
    {1072, "TestGPS"},
    {1235, "<Route name=\"%s\">\r\n"},
    {1236, "</Route>\r\n"},
    {1237, "\t<RoutePoint id=\"%d\">\r\n"},
    {1238, "\t</RoutePoint>\r\n"},
    {1239, "\t\t<Name>"},
    {1240, "</Name>\r\n"},
    {1241, "\t\t<TypeFC>"},
    {1242, "</TypeFC>\r\n"},
    {1243, "\t\t<Frequency>"},
    {1244, "</Frequency>\r\n"},
    {1245, "\t\t<Key>"},
    {1246, "</Key>\r\n"},
    {1247, "\t\t<Landing>"},
    {1248, "</Landing>\r\n"},
    {1249, "\t\t<Coord alt=\"%ld\">"},
    {1250, "</Coord>\r\n"},
    {1251, "%s%d.%02d.%02d.0000,"},
    {1252, "%s%d.%02d.%02d.0000"},
    {1500, "Navora kann nicht starten!"},
    {1501, "Möchten Sie Daten von Ihrer letzten Navora-Version übernehmen?"},
    {1502, "Möchten Sie Ihre Höhenprofile (*.bin) in das elev-Verzeichnis der neuen Navora-Version kopieren?"},
    {1504, "Öffnen Sie das Verzeichnis, in dem sich Ihre alte Navora-Version befindet."},
    {1505, "Im ausgewählten Verzeichnis wurde keine Navora Installation gefunden. Möchten Sie ein anderes "
           "Verzeichnis auswählen?"},
    {1506, "Wählen Sie \"Ortsdaten - Berichtigen\", bevor Sie mit Navora arbeiten!"},
    {1507, "Haben Sie mit diesem Update neue Ortsdaten erhalten?"},
    {1530, ">>>   N a v o r a   <<<"},
    {1534, "Ort"},
    {1535, "Freq"},
    {1539, "Var"},
    {1543, "Höhe"},
    {1550, "%3d"},
    {1554, "%5ld"},
    {1672, "Datei »%s« wurde gespeichert!"},
    {1735, "%02d:%02d"},
    {1736, "%ld %s"},
    {1739, "%2d %2d%c %3d %2d%c"},
    {1740, "%2d %04.1f%c %3d %04.1f%c"},
    {1741, "%02d%02d%c%03d%02d%c"},
    {1744, "%d %02d %02d"},
    {1745, "%d %05.2f"},
    {1746, "%c"},
    {1750, "Das Höhenprofil (1 km) kann nicht eingelesen werden."},
    {1751, "Flugstrecke kann nicht eingelesen werden."},
    {1754, "Die Aufzeichnung kann nicht eingelesen werden."},
    {1762, "Die Flugstrecke liegt noch im alten Format vor. Wollen Sie die Datei »%s« umwandeln?"},
    {1765, "Die Aufzeichnung liegt noch im alten Format vor. Wollen Sie die Datei »%s« umwandeln?"},
    {1766, "Wollen Sie das Höhenprofil (1 km) aus »%s« ins neue Format unwandeln?"},
    {1767, "%s - Navora"},
    {1768, "Datei »%s« wurde verändert. Soll die Änderung gespeichert werden?"},
    {1769, "KeinName"},
    {1770, "Die Sicherheitsmindesthöhe wird über »%s« nicht eingehalten!"},
    {1771, "Am Ort »%s« wird die Flughöhe von %ld auf %ld %s erhöht!"},
    {1772, "Soll die Flughöhe am Ort »%s« (Elev. %ld %s) von %ld auf %ld %s erhöht werden?"},
    {1773, "Diesem Wegpunkt wurde die Höhe von %ld %s aus dem 1km-Raster zugeordnet!"},
    {1774, "Keine Kennung verfügbar!"},
    {1775, "»%s« ist in der aktuellen Ortsdatenbank nicht eingetragen."},
    {1776, "Unter dieser Bezeichnung ist schon ein Eintrag vorhanden."},
    {1777, "Der Ort »%s« liegt zu nah an »%s«!"},
    {1789, "Region »%s« wurde nicht mehr gefunden!"},
    {1790, "Deaktivieren Sie eine Region oder erweitern Sie Ihren Speicher!"},
    {1791, "Im Navora-Verzeichnis wurden keine Ortsdaten (*.krd) gefunden!"},
    {1792, "Daten für »%s« aus der Datenbank verwenden?"},
    {1826, "Kennung"},
    {1827, "Reichw."},
    {1829, "Bahn"},
    {1830, "Gras"},
    {1831, "Diff"},
    {1832, "Gel."},
    {1833, "Cat."},
    {1834, "Ortsdaten: %s"},
    {1835, "Seite %d"},
    {1836, "Datei: %s"},
    {1837, "Breitengrad"},
    {1838, "Längengrad"},
    {1850, "Die Polargebiete sind nicht darstellbar."},
    {1851, "%4.1f%c"},
    {1852, "%3.0f%c"},
    {1853, "%s 1:%d"},
    {1877, "Keine passende Karte verfübgar!"},
    // Terrain dialogs and the import of grid sets.
    {1890, "Profile"},
    {1891, "Öffnen Sie zum Importieren die n e u e  *.ela-Datei, die Sie mit den Höhenprofilen erhalten haben!"},
    {1892, "Soll Navora das neue Höhenprofil auf Ihren Rechner kopieren?"},
    {1893, "Soll das Höhenprofil ins Verzeichnis »%s« kopiert werden?"},
    {1894, "Navora kopiert Ihr neues Höhenprofil nach:"},
    {1895, "%s (%d/%d)"},
    {1896, "Für dieses Gebiet haben Sie schon eine Höhe definert!"},
    // Colour tables of the relief.
    {1897, "Weltmeere"},
    {1898, "Höhenangaben relativ zur Meereshöhe in: "},
    {1899, "Höhenangaben relativ zur Flughöhe in: "},
    {1900, "akt. Flughöhe %d"},
    {1901, "akt. Flughöhe + %d"},
    {1902, "Die %d. Farbnummer (%d) darf nicht kleiner als %d sein!"},
    {1913, "%7.3f"},
    {1918, "Es wurden keine brauchbaren Navigationsanlagen gefunden."},
    // GPS communication.
    {1979, "Das GPS sendet keine Daten im Format NMEA 0183"},
    {1985, "Wählen Sie »Verschiedenes - Flugplan - Voreinstellungen«, wenn Sie den Flugplan wieder automatisch "
           "aufbauen möchten."},
    {1988, "Datei"},
    {1989, "Ansichten"},
    {1990, "GPS"},
    {1991, "Kartensymbole"},
    {1992, "Wegpunkt"},
    {1993, "Gezeichnete Karte"},
    // Aircraft database.
    {2410, "Die Flugzeugdaten liegen noch im alten Format vor. Wollen Sie die Datei »%s« umwandeln?"},
    {2411, "Flugzeugdaten können nicht eingelesen werden."},
    {2412, "Mehr als 19 Flugzeuge sind nicht erlaubt!"},
    {2413, "Fehlt"},
    {2414, "Ersetzt die aktuellen Flugzeugdaten durch die des ausgewählten Flugzeuges."},
    {2415, "Tragen Sie bitte die Schwerpunkt-Grenzwerte für das maximale Abfluggewicht bei »MTOW« "
           "(Max.TakeOffWeight) ein!"},
    {2416, "Der vordere Hebelarm %.2f muß kleiner als der hintere (%.2f) sein!"},
    {2417, "Das Leergewicht %ld darf nicht größer als das Gewicht %ld bei TOW sein!"},
    // Weight and balance, fuel plan, take-off and landing, sun times.
    {2420, "Sie haben die %d. Sitzreihe beladen, aber dafür keinen Hebelarm definiert!"},
    {2421, "Sie haben das %d. Gepäckfach beladen, aber dafür keinen Hebelarm definiert!"},
    {2422, "Sie möchten den %d. Tank nutzen, obwohl dafür kein Hebelarm definiert ist!"},
    {2423, "Unzureichendes Tankvolumen"},
    {2424, "Verfügbare Treibstoffmenge ist zu gering"},
    {2425, "Unzulässige Schwerpunktlage"},
    {2426, "Höhe des Startplatzes fehlt"},
    {2427, "Höhe des Landeplatzes fehlt"},
    {2428, "Startbahn ist zu kurz"},
    {2429, "Landebahn ist zu kurz"},
    {2430, "Die Masse ohne Kraftstoff übersteigt die maximale Abflugmasse"},
    {2431, "Polartag"},
    {2432, "Polarnacht"},
    // Airspace types, classes, level bands, segment shapes and the editor's messages.
    // The alternates of the route editor.
    {5040, "Keine"},
    {5041, "Der letzte Wegpunkt"},
    {5042, "Die letzten zwei Wegpunkte"},
    {5200, "ADVISORY AREA"},
    {5201, "AIR DEFENSE IDENTIFICATION ZONE"},
    {5202, "AIR ROUTE TRAFFIC CONTROL CENTER"},
    {5203, "AREA CONTROL CENTER"},
    {5204, "BUFFER ZONE"},
    {5205, "CONTROL AREA"},
    {5206, "CONTROL ZONE"},
    {5207, "FLIGHT INFORMATION REGION"},
    {5208, "OCEAN CONTROL AREA"},
    {5209, "RADAR AREA"},
    {5210, "TERMINAL CONTROL AREA"},
    {5211, "UPPER FLIGHT INFORMATION REGION"},
    {5220, "A"},
    {5221, "B"},
    {5222, "C"},
    {5223, "D"},
    {5224, "E"},
    {5225, "F"},
    {5226, "G"},
    {5227, "-"},
    {5230, "HIGH AND LOW LEVEL"},
    {5231, "HIGH LEVEL"},
    {5232, "LOW LEVEL"},
    {5233, "POINT (WITHOUT RADIUS OR BEARING)"},
    {5234, "GREAT CIRCLE"},
    {5235, "CIRCLE"},
    {5236, "GENERALIZED (IRREGULAR)"},
    {5237, "RHUMB LINE"},
    {5238, "COUNTERCLOCKWISE ARC"},
    {5239, "CLOCKWISE ARC"},
    {5240, "Möchten Sie die Segmente des Luftraumes %s löschen?"},
    {5241, "Möchten Sie die Koordinaten des letzten Endpunktes als Startpunkt für ein neues Segment nutzen?"},
    {5242, "Mit der Segment-Form »%s« kommen Kreisbogen-Parameter nicht zur Wirkung!"},
    {5243, "Die Segment-Form »%s« benötigt Linienparameter!"},
    {5244, "Die Segment-Form »%s« benötigt Linien- und Kreisbogenparameter!"},
    {5245, "Die Segment-Form »%s« benötigt Kreisbogenparameter!"},
    {5246, "Aus einem Kreis-Segment kann keine Route erstellt werden!"},
    {57344, "Navora 4.1"},
    // Messages of the document framework.
    {61700, "Die Datei »%s« kann nicht geöffnet werden: Sie ist beschädigt oder hat ein unbekanntes Format."},
    {61701, "Die Datei »%s« kann nicht gespeichert werden. Die bisherige Datei bleibt unverändert."},
    // Route transformations.
    {61730, "Ohne ausgewähltes Flugzeug können Steig- und Sinkflugpunkte nicht berechnet werden."},
    // Map commands.
    {61760, "Soll der Wegpunkt »%s« aus der Flugstrecke gelöscht werden?"},
};

// std::lower_bound in LoadStr is only correct on a range ordered by the same comparison, so this
// assertion runs at compile time over the constexpr array and rejects any entry inserted out of
// place. It compares only the numbers, so the texts may be in any order.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }),
              "string table must be sorted by number");

}  // namespace

// Returns a pointer into the table, never null; for an unknown number it returns a literal empty
// string, which a caller cannot tell apart from an entry whose text is empty.
const char* LoadStr(int id) {
    // Finds the first entry whose number is not less than id, in logarithmic steps. For id 1033
    // that is the entry 1033 itself; for 1040, which is absent, it is the next entry, 1057; for
    // any id above the last entry it is the end.
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, int key) { return e.id < key; });
    // Both kinds of miss are caught here: the end iterator must not be dereferenced, and landing
    // on a larger number, as when 1040 reaches 1057, means the number is not in the table.
    if (it == std::end(kStrings) || it->id != id) return "";
    return it->text;
}

// As with printf, the variadic arguments must match the conversions in the looked-up text in type
// and number; nothing checks this, because the format is chosen at run time from the number.
std::string FormatStr(int id, ...) {
    va_list args;
    // The argument list starts after id, the last named parameter; va_start must come before any
    // use and is paired with the va_end below.
    va_start(args, id);
    // For an unknown id the format handed on is the empty text from LoadStr, which holds no
    // conversions.
    std::string s = strFormatV(LoadStr(id), args);
    // The formatted result is already held in s, so the argument list can be ended before
    // returning.
    va_end(args);
    return s;
}
