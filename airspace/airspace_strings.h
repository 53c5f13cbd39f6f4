#pragma once
// Numbers of the string-table texts of the airspace data and its editor
// (platform/string_table.cpp).

enum AirspaceStrings : int {
    kStrSpaMagic = 1061,           // "VX SPA 1.00  "
    kStrSegMagic = 1062,           // "VX SEG 1.00  "
    kStrAirspaceChanged = 1768,    // "Datei »%s« wurde verändert. ..."
    kStrRegionGone = 1789,         // "Region »%s« wurde nicht mehr gefunden!"
    kStrAirspaceType0 = 5200,      // 5200 + type: type texts
    kStrAirspaceClass0 = 5220,     // 5220 + class: "A" .. "G", "-"
    kStrAirspaceLevel0 = 5230,     // 5230 + level band
    kStrSegmentShape0 = 5233,      // 5233 + shape
    kStrDeleteSegments = 5240,     // "Möchten Sie die Segmente des Luftraumes %s löschen?"
    kStrUseEndAsStart = 5241,      // "<----" question
    kStrArcParamsIgnored = 5242,   // "Mit der Segment-Form »%s« kommen Kreisbogen-Parameter nicht zur Wirkung!"
    kStrNeedsLine = 5243,          // "Die Segment-Form »%s« benötigt Linienparameter!"
    kStrNeedsLineAndArc = 5244,    // "... benötigt Linien- und Kreisbogenparameter!"
    kStrNeedsArc = 5245,           // "... benötigt Kreisbogenparameter!"
    kStrNoRouteFromCircle = 5246,  // "Aus einem Kreis-Segment kann keine Route erstellt werden!"
    kStrFileOpenError = 61700,
    kStrFileSaveError = 61701,
};
