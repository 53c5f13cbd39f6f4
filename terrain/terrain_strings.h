#pragma once
// Numbers of the terrain texts in the program's string table.

enum TerrainString {
    kStrLevFile = 1034,           // "VXelev.lev"
    kStrElaFile = 1035,           // "VXelev.ela"
    kStrElaMagic = 1057,          // "VX ELA 1.00  "
    kStrLevMagic = 1058,          // "VX LEV 1.00  "
    kStrElaNotRead = 1750,        // "Das Höhenprofil (1 km) kann nicht eingelesen werden."
    kStrElaConvert = 1766,        // "Wollen Sie das Höhenprofil (1 km) aus »%s« ..."
    kStrElevSaveChanges = 1768,       // "Datei »%s« wurde verändert. ..."
    kStrGridElevationSet = 1773,  // "Diesem Wegpunkt wurde die Höhe von %ld %s ..."
    kStrElevDuplicateName = 1776,     // "Unter dieser Bezeichnung ist schon ein Eintrag vorhanden."
    kStrElevProfiles = 1890,          // "Profile"
    kStrImportOwnIndex = 1891,    // "Öffnen Sie zum Importieren die n e u e ..."
    kStrCopyProfiles = 1892,      // "Soll Navora das neue Höhenprofil auf Ihren Rechner kopieren?"
    kStrCopyProfilesTo = 1893,    // "Soll das Höhenprofil ins Verzeichnis »%s« kopiert werden?"
    kStrCopyTarget = 1894,        // "Navora kopiert Ihr neues Höhenprofil nach:"
    kStrAreaLabel = 1895,         // "%s (%d/%d)"
    kStrAreaDuplicate = 1896,     // "Für dieses Gebiet haben Sie schon eine Höhe definert!"
    kStrElevOpenError = 61700,    // the damaged-file message naming the file
    kStrElevSaveError = 61701,
};
