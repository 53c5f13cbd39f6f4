#pragma once
// The logic of the airspace editor (dialog "Luftraum") and of the segment
// editor (dialog "Luftraum-Segmente"), without widgets: field values in and
// out, working copies of the region's documents, the checks and the save
// question. The dialogs only show the fields and call these.

#include <functional>
#include <string>
#include <vector>

#include "airspace/airspace_doc.h"

class CAirspaceRegionsDoc;
class Prompt;

// What the editor needs of the window that opened it: the route (to export a
// boundary into and to import one from) and the arc-centre solver of the
// chart frame. The shell fills it in.
struct AirspaceEditLinks {
    struct RoutePoint {
        std::string name;
        double lat = 0.0;
        double lon = 0.0;
    };
    // The waypoints of the window's route and its active waypoint (-1: none).
    std::function<std::vector<RoutePoint>()> routePoints;
    std::function<int()> activeWaypoint;
    // Makes a new untitled route named `title` from user points at 5000 ft;
    // the user's route is saved first when it has changes. False when the
    // user kept the old route.
    std::function<bool(const std::string& title, const std::vector<RoutePoint>& points)> exportRoute;
    // The centre of an arc of `radiusNm` through start and end; `second`
    // picks the other solution. The radius comes back changed when the
    // circles do not meet.
    struct ArcCentre {
        double lat = 0.0;
        double lon = 0.0;
        double radiusNm = 0.0;
        bool radiusChanged = false;
    };
    std::function<ArcCentre(double lat1, double lon1, double lat2, double lon2, double radiusNm, bool second)>
        arcCentre;
};

// ---- dialog "Luftraum" ----------------------------------------------------------------------

struct AirspaceFields {
    std::string countryCode;
    std::string number;  // read-only
    std::string name;
    int type = -1;       // list position 0..11; -1 none
    int cls = -1;        // 0..7
    int level = -1;      // 0..2
    std::string frequency;
    int freqUnit = DIM_MHZ;
    std::string upper;
    std::string lower;
    int altUnit = DIM_FEET;
    bool user = false;
};

class CAirspaceEditor {
public:
    CAirspaceEditor(CAirspaceRegionsDoc& regions, Prompt& prompt);

    // Loads the working copy of the named region (the selected one when the
    // name is empty); regions whose file is gone are reported and dropped,
    // and the next ones tried in list order. Selects `ident` when given.
    bool Open(const std::string& regionName, const std::string& ident = std::string());
    int RegionIndex() const { return m_nRegion; }
    std::vector<std::string> RegionNames() const;

    CAirspaceDoc& Work() { return m_Work; }
    const CAirspaceDoc& Work() const { return m_Work; }
    std::vector<std::string> ListLabels() const;
    int Selected() const { return m_nSelected; }
    void Select(int index);
    AirspaceFields Fields() const;  // of the selected airspace, or the defaults

    // Reads the fields into a record; an empty text when they are valid,
    // else the German reason.
    std::string ReadFields(const AirspaceFields& fields, CAirspace& out) const;
    // "Hinzufügen", "Ändern", "Entfernen". False when the fields were refused
    // (the reason was shown).
    bool Add(const AirspaceFields& fields);
    bool Change(const AirspaceFields& fields);
    bool Remove();
    // After the segment editor's OK with a changed copy.
    void ApplySegments(const CAirspaceSegmentDoc& copy);

    // Region change and "Fertig": applies the fields as "Ändern", then asks
    // whether a changed copy is saved. False when the fields were refused.
    bool Finish(const AirspaceFields& fields);
    bool ChangeRegion(int index, const AirspaceFields& fields);

private:
    bool loadWork(int index);

    CAirspaceRegionsDoc& m_Regions;
    Prompt& m_Prompt;
    CAirspaceDoc m_Work;
    int m_nRegion = -1;
    int m_nSelected = -1;
};

// ---- dialog "Luftraum-Segmente" ---------------------------------------------------------------

struct SegmentFields {
    int shape = SEG_RHUMB;
    std::string number;  // read-only
    std::string startLat, startLon, endLat, endLon;
    std::string radius;
    int radiusUnit = DIM_NM;
    std::string centreLat, centreLon;
};

class CSegmentEditor {
public:
    // Works on `copy` (the caller's copy of the segment document) for the
    // segments of `ident`.
    CSegmentEditor(CAirspaceSegmentDoc& copy, const std::string& ident, const std::string& name, Prompt& prompt,
                   const AirspaceEditLinks& links);

    const std::string& Ident() const { return m_strIdent; }
    const std::string& Name() const { return m_strName; }
    // Positions in the copy of this airspace's segments, in number order.
    std::vector<int> Indices() const;
    std::vector<std::string> ListTexts() const;
    int Selected() const { return m_nSelected; }  // position in Indices(); -1 none
    void Select(int listIndex);
    SegmentFields Fields() const;
    bool Changed() const { return m_bChanged; }

    // Reads and checks the fields (messages 5242 to 5245 and number checks).
    bool ReadFields(const SegmentFields& fields, CAirspaceSegment& out) const;
    bool Add(const SegmentFields& fields);
    bool Change(const SegmentFields& fields);
    bool Remove();
    // "<----": the end point becomes the start point after a question.
    bool UseEndAsStart(SegmentFields& fields);
    // "Berechnen": the centre (and perhaps the radius) from start, end, radius.
    bool Calculate(SegmentFields& fields);
    // "Exportieren..." and "Importieren...".
    bool ExportRoute(int currentShape);
    bool ImportRoute(int currentShape);

private:
    int nextNumber() const;
    bool message(int id, const std::string& shapeText) const;

    CAirspaceSegmentDoc& m_Copy;
    std::string m_strIdent;
    std::string m_strName;
    Prompt& m_Prompt;
    const AirspaceEditLinks& m_Links;
    int m_nSelected = -1;
    bool m_bSecondCentre = false;
    bool m_bChanged = false;
};

// Decimal text of a coordinate or a number field; empty for the no-value.
std::string CoordinateText(double value);
