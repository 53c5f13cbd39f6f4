// navora-cli: the program's logic without a window, for scripts and checks.
// It works in a program directory like the desktop program: the working
// directory, or the one given with --dir.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/cli/cli.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "shell/app_globals.h"

namespace {

// The usage text: written to stderr with status 1 when no command is given, and to stdout with
// status 0 for a help request. Its entries and the command table below are kept by hand, so a new
// command needs a line in both.
const char* kHelp =
    "Aufruf: navora-cli [--dir VERZEICHNIS] BEFEHL [ARGUMENTE]\n"
    "\n"
    "Das Programmverzeichnis ist das Arbeitsverzeichnis oder das mit --dir angegebene.\n"
    "\n"
    "Befehle:\n"
    "  settings [DATEI]       alle Felder einer Einstellungsdatei (Vorgabe: VX.ini)\n"
    "  course POS1 POS2       Kurs und Entfernung auf Loxodrome und Großkreis\n"
    "                         (Position: BREITE,LÄNGE in Dezimalgrad, Süd und West negativ,\n"
    "                         oder Positionstext wie in den Dialogen, z. B. \"50 2 N; 8 34 E\")\n"
    "  sun DATUM POS          Sonnenauf- und -untergang (UTC) am DATUM (JJJJ-MM-TT oder TT.MM.JJJJ)\n"
    "                         an POS (wie bei course); Ausgabe: \"Sonnenaufgang: HH:MM:SS UTC\" und\n"
    "                         \"Sonnenuntergang: HH:MM:SS UTC\" je in einer Zeile, oder \"Polartag\" / \"Polarnacht\"\n"
    "  import DATEI.txt [--region NAME]\n"
    "                         Orte aus einer Text-Datei in die aktuelle Region übernehmen,\n"
    "                         oder in NAME.krd (wird angelegt und aktiviert, wenn es sie nicht gibt)\n"
    "  region [NAME]          die Orte einer Region (Vorgabe: die aktuelle), einer je Zeile\n"
    "  find TEXT              Orte der aktiven Regionen mit diesem Namen oder dieser Kennung,\n"
    "                         danach die, deren Name oder Kennung so beginnt\n"
    "  near BREITE,LÄNGE RADIUS_NM\n"
    "                         Orte der aktiven Regionen im Umkreis, die nächsten zuerst\n"
    "  planes                 die Flugzeuge der Flugzeugdatenbank (* = aktuelles Flugzeug)\n"
    "  plane NAME             alle Felder eines Flugzeuges mit ihren Einheiten\n"
    "  planes-make AUSGABE.pln TEXTDATEI...\n"
    "                         eine Flugzeugdatenbank aus Textbeschreibungen (Form von plane)\n"
    "  route new AUSGABE.way ORT1 ORT2 ... [--alt FUSS] [--alternate ORT]...\n"
    "                         eine Flugstrecke aus Orten der aktiven Regionen (Name oder Kennung)\n"
    "  route DATEI.way        Kopf, Wegpunkte, Ausweichflugplätze und Flugplantexte einer Flugstrecke\n"
    "  route options DATEI.way [+|-]NAME... [--out AUSGABE.way]\n"
    "                         Schalter von »Berechnen« setzen (+), löschen (-) oder umschalten, von links\n"
    "                         nach rechts wie die Menübefehle; NAME: reversed, climb-descent, safe-altitude,\n"
    "                         semicircle, great-circle, autoroute\n"
    "  route-edit STRECKE.way [--new] SCHRITT... [--out AUSGABE.way]\n"
    "                         Wegpunkte wie im Dialog »Flugstrecke« eingeben, von links nach rechts:\n"
    "                         --add NAME (hinten anfügen), --insert N NAME (als N. Wegpunkt einfügen),\n"
    "                         --remove N, --alt N HÖHE (Flughöhe in der Einheit des Wegpunkts),\n"
    "                         --alternates 0|1|2 (die letzten Wegpunkte als Ausweichflugplätze);\n"
    "                         NAME ist ein Name oder eine Kennung der aktiven Regionen; ohne --out wird\n"
    "                         STRECKE.way überschrieben, mit --new ist sie eine neue Flugstrecke\n"
    "  log DATEI.way [--plane NAME] [--tas KT] [--wind HÖHE=RICHTUNG/STÄRKE]... [--csv] [--pdf DATEI.pdf]\n"
    "      [--fuel [--load sitz1=KG,gepaeck1=KG,tank1=PROZENT|tanks=max]...]\n"
    "                         Flugdurchführungsplan einer Flugstrecke als Text, CSV oder PDF\n"
    "  update VERZEICHNIS     Berichtigung der Ortsdaten aus den Regionsdateien (*.krd) des Verzeichnisses;\n"
    "                         die eigenen Orte (und Lufträume) bleiben, die bisherigen Dateien als NAME.old;\n"
    "                         eine Zeile je Region sagt, was geschah\n"
    "  gps-info --type TYP --port GERÄT [--usb]\n"
    "                         Produkt und Fähigkeiten (Protokolle, Datensätze) eines Garmin-Geräts;\n"
    "                         TYP portable (L001) oder panel (L002), GERÄT z.B. /dev/ttyUSB0, mit --usb\n"
    "                         die Nummer (1, 2, ...) oder der Pfad (usb:BUS:GERÄT) des USB-Geräts\n"
    "  gps-read routes|tracks|waypoints --type TYP --port GERÄT [--usb] [--name NAME|--last]\n"
    "      [--out VERZEICHNIS] [--region NAME]\n"
    "                         Routen (RouteNN.way), Aufzeichnungen (TrackNN.trk) oder Wegpunkte (in die\n"
    "                         Region) aus einem Garmin-GPS lesen; vorhandene Dateien bleiben unberührt\n"
    "  gps-write STRECKE.way --type TYP --port GERÄT [--usb]\n"
    "                         eine Flugstrecke als Route ins Garmin-GPS schreiben\n"
    "                         Mit TYP magellan (Routen, Aufzeichnungen) oder gps100-std, gps100-avd (Routen)\n"
    "                         dieselben Übertragungen mit den älteren Geräten, ohne --usb\n"
    "  nmea QUELLE [--baud N] [--seconds S]\n"
    "                         Positionen aus NMEA-0183-Sätzen eines Geräts (/dev/ttyUSB0, Pseudo-Terminal)\n"
    "                         oder einer aufgezeichneten Datei (Vorgabe 4800 Baud; ohne --seconds bis zum Ende\n"
    "                         der Eingabe): je RMC- oder GLL-Satz mit Status A und Position eine Zeile\n"
    "                         UTC BREITE LÄNGE HÖHE_FT GS_KT KURS STATUS (Tabulator, fehlender Wert \"-\"),\n"
    "                         am Ende die Zahl der Sätze mit richtiger Prüfsumme, der Positionen, der\n"
    "                         Prüfsummenfehler und der übersprungenen Bruchstücke\n"
    "  airspaces [REGION]     die Lufträume einer Region (Vorgabe: alle aktiven), einer je Zeile:\n"
    "                         KENNUNG TYP KLASSE UNTERGRENZE OBERGRENZE PUNKTE NORD WEST SÜD OST NAME\n"
    "  airspaces --route DATEI.way\n"
    "                         je Teilstrecke die Lufträume, die sie durchfliegt, mit Ein- und\n"
    "                         Austrittsentfernung (NM) vom Anfang der Teilstrecke\n"
    "  airspace KENNUNG [--region NAME]\n"
    "                         Felder, Segmente und Grenzpunkte (BREITE LÄNGE) eines Luftraumes\n"
    "  airspace-at POS [HÖHE_FT]\n"
    "                         die Lufträume der aktiven Regionen an POS (und in dieser Höhe)\n"
    "  track DATEI.trk        Kopf und Punkte einer Aufzeichnung (Version 1 wird nur im Speicher umgewandelt)\n"
    "  kml STRECKE.way|AUFZEICHNUNG.trk AUSGABE.kml\n"
    "                         Flugstrecke oder Aufzeichnung als KML-Datei (Höhen in Metern)\n"
    "  gcas STRECKE.way AUSGABE.xml\n"
    "                         Flugstrecke als XML-Datei für GCAS\n"
    "  gpx STRECKE.way|AUFZEICHNUNG.trk AUSGABE.gpx\n"
    "                         Flugstrecke oder Aufzeichnung als GPX-1.1-Datei\n"
    "  gpx-import EINGABE.gpx AUSGABE.way\n"
    "                         Flugstrecke aus einer GPX-Route (oder ihren Wegpunkten); Punkte mit gleicher\n"
    "                         Kennung im Umkreis von 0,1 NM werden aus der Ortsdatenbank genommen\n"
    "  elev POS...            je POS eine Zeile: BREITE, LÄNGE, Höhe aus dem 1-km-Raster in Metern\n"
    "                         und die Mindesthöhe des ersten Gebietes, das POS enthält (oder \"-\")\n"
    "  lev DATEI              die Gebiete einer Mindesthöhen-Datei (*.lev) mit Höhe und Einheit\n"
    "  elev-import DATEI.ela [--copy-to VERZEICHNIS]\n"
    "                         Höhenprofile ins Höhenprofil (1 km) des Programmverzeichnisses\n"
    "                         übernehmen; mit --copy-to werden die *.bin dorthin kopiert\n"
    "  ctb DATEI.ctb [--expand]\n"
    "                         Farbtabelle: Kopfzeile \"unit EINHEIT size N points M\", dann je Stützpunkt\n"
    "                         NUMMER ROT GRÜN BLAU; mit --expand alle Einträge (INDEX ROT GRÜN BLAU)\n"
    "  bmp-info DATEI.bmp     Breite, Höhe, Bits je Bildpunkt und Palettengröße eines BMP-Bildes\n"
    "  profile DATEI.way --png BILD.png [--size BREITExHÖHE] [--plane NAME] [--pdf DATEI.pdf]\n"
    "                         Höhenprofil einer Flugstrecke (Ansicht 4) als PNG-Bild (Vorgabe 1000x600\n"
    "                         Bildpunkte bei 96 dpi) und auf Wunsch gedruckt als PDF\n"
    "  map DATEI.way --png AUSGABE.png [--size BREITExHÖHE] [--plane NAME] [--pdf AUSGABE.pdf]\n"
    "                         die Karte der Flugstrecke (Ansicht »Zeichnung«) als PNG-Bild (96 dpi,\n"
    "                         Vorgabe 1400x1000) und/oder als PDF-Seite, mit den Kartenschaltern\n"
    "                         der Einstellungen\n"
    "  relief AUSGABE.bmp [--route DATEI.way] [--size BREITExHÖHE]\n"
    "                         das Höhenrelief des Kartenausschnitts (ganze Region oder Flugstrecke)\n"
    "                         als 8-Bit-BMP mit 300 dpi, wie »Höhenrelief speichern...«\n"
    "  flightplan STRECKE.way [--plane NAME] [--date JJMMTT]\n"
    "                         der ausgefüllte Flugplan als ICAO-Flugplanmeldung (FPL), ein Feld je Zeile;\n"
    "                         DOF/ vom Flugdatum der Voreinstellungen, wenn --date fehlt\n"
    "  print STRECKE.way --views N[,N]... --pdf AUSGABE.pdf [--plane NAME]\n"
    "                         Ansichten der Flugstrecke in dieser Reihenfolge in eine PDF-Datei drucken\n"
    "                         (1 Kurs + Zeit, 2 Karte, 4 Höhenprofil, 5 Verbrauch, 6 Flugplan, 7 Wegdaten,\n"
    "                         8 Flugzeug, 9 Ortsliste)\n"
    "  map-menu STRECKE.way --at BREITE LÄNGE [--map] [--new] [--active N] [--do BEFEHL] [--out AUSGABE.way]\n"
    "                         das Kontextmenü der Karte an der Position (Grad, Länge östlich positiv):\n"
    "                         Orte in der Nähe (erster Eintrag der freie Punkt), Funkstationen im Empfangs-\n"
    "                         bereich des aktiven Wegpunkts, Wegpunkte; mit --map das Kartenmenü (Strg)\n"
    "                         mit Schaltern, Orten und Lufträumen. Jede Zeile nennt die Befehlsnummer,\n"
    "                         [aus] = gesperrt. --active N macht vorher Wegpunkt N aktiv; --do BEFEHL\n"
    "                         führt einen Befehl des Menüs aus (Wegpunkt mit vorgeschlagener Flughöhe)\n"
    "                         und speichert die Flugstrecke (in AUSGABE.way mit --out)\n"
    "  --help                 diese Übersicht\n";

// A function-local static, so it is set up on first use and holds the directory the program was
// started in, even after --dir changes the working directory. ArgPath appends relative arguments
// to this value as it stands.
std::string& invocationDir() {
    static std::string dir;
    return dir;
}

}  // namespace

// Relative paths are resolved against the starting directory, not the program directory. With
// "navora-cli --dir /data route r.way", the file r.way is read from where the command was typed,
// while data files come from /data. Empty and absolute arguments are returned unchanged.
std::string ArgPath(const std::string& arg) {
    if (arg.empty() || arg[0] == '/') return arg;
    return invocationDir() + arg;
}

void ConsolePrompt::OnShown(const Entry& e) {
    // Every shown message except questions is echoed to stderr as one line; questions are not
    // printed here.
    if (e.kind != MessageKind::Question) std::fprintf(stderr, "%s\n", e.text.c_str());
}

int main(int argc, char** argv) {
    // Drops argv[0], so args holds only what the user typed.
    Args args(argv + 1, argv + argc);
    // Recorded before any chdir, so ArgPath still sees the directory the user typed the command
    // in.
    invocationDir() = currentDirectory();
    // --dir is recognized only as the very first argument and only when a value follows it. A lone
    // "--dir" falls through and is rejected as an unknown command.
    if (args.size() >= 2 && args[0] == "--dir") {
        // A directory that cannot be entered ends the program with status 1 before any command
        // runs.
        if (chdir(args[1].c_str()) != 0) {
            std::fprintf(stderr, "Verzeichnis »%s« nicht gefunden.\n", args[1].c_str());
            return 1;
        }
        // Removes --dir and its value, so the command name is again the first argument.
        args.erase(args.begin(), args.begin() + 2);
    }
    // The program directory is the working directory after the optional chdir; commands find their
    // data files here, for instance through dataFile in the terrain commands.
    setProgramDir(currentDirectory());
    // The prompt is created before any command runs so that messages shown during the command are
    // collected and can be checked after it returns.
    ConsolePrompt prompt;
    PromptScope scope(prompt);

    // Without a command the help goes to stderr and the exit status is 1, unlike an explicit
    // request for help.
    if (args.empty()) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    const std::string command = args[0];
    // The command name is removed, so each handler sees only its own arguments and checks their
    // count itself.
    args.erase(args.begin());
    // Three spellings ask for help, and only in the command position; after --dir they still work,
    // since --dir has been removed by then.
    if (command == "--help" || command == "help" || command == "-h") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Built once on first use, and looked up by the exact, case-sensitive name. Every handler
    // takes the remaining arguments and returns the exit status. Two names may share a prefix
    // ("airspace" and "airspaces") because only whole names match.
    static const std::map<std::string, int (*)(const Args&)> commands = {
        {"settings", CmdSettings},
        {"course", CmdCourse},
        {"sun", CmdSun},
        {"planes", CmdPlanes},
        {"plane", CmdPlane},
        {"planes-make", CmdPlanesMake},
        {"import", CmdImport},
        {"region", CmdRegion},
        {"find", CmdFind},
        {"near", CmdNear},
        {"route", CmdRoute},
        {"route-edit", CmdRouteEdit},
        {"log", CmdLog},
        {"update", CmdUpdate},
        {"nmea", CmdNmea},
        {"gps-info", CmdGpsInfo},
        {"gps-read", CmdGpsRead},
        {"gps-write", CmdGpsWrite},
        // Airspaces.
        {"airspaces", CmdAirspaces},
        {"airspace", CmdAirspace},
        {"airspace-at", CmdAirspaceAt},
        {"track", CmdTrack},
        {"kml", CmdKml},
        {"gcas", CmdGcas},
        {"gpx", CmdGpx},
        {"gpx-import", CmdGpxImport},
        // Terrain.
        {"elev", CmdElev},
        {"lev", CmdLev},
        {"elev-import", CmdElevImport},
        // Colour tables and images.
        {"ctb", CmdCtb},
        {"bmp-info", CmdBmpInfo},
        // The vertical profile.
        {"profile", CmdProfile},
        // The drawn map.
        {"map", CmdMap},
        {"relief", CmdRelief},
        // The flight plan and printing.
        {"flightplan", CmdFlightPlan},
        {"print", CmdPrint},
        {"map-menu", CmdMapMenu},
    };
    // A name missing from the table, including a misspelled option such as "-help", gets one line
    // on stderr and status 1.
    const auto it = commands.find(command);
    if (it == commands.end()) {
        std::fprintf(stderr, "Unbekannter Befehl »%s«. navora-cli --help zeigt die Befehle.\n", command.c_str());
        return 1;
    }
    // The handler's own status, which main may still raise below if an error message was shown.
    const int status = it->second(args);
    // A command that reported an error (an unreadable region among the
    // active ones, say) never ends as a success.
    for (const auto& shown : prompt.Shown())
        if (shown.kind == MessageKind::Error) return status != 0 ? status : 1;
    // Reached only when no error message was shown. A non-zero status passes through unchanged in
    // both cases: status 2 with an error stays 2, while status 0 with an error becomes 1. Errors
    // printed straight to stderr, as ReadRouteForTool does, do not go through the prompt and do
    // not change the status.
    return status;
}
