/*
 * Draws the flight plan form in fixed form coordinates where y starts at zero and falls down the
 * page, so each step downward subtracts. PrepareDC fills the document from the route, aircraft,
 * weather and load, then copies its items into m_Items, which Body lays out block by block through
 * Field, Labels, LetterBox and Marker. While Body runs with drawing zero, Box, StrikeThrough,
 * frames, rules and the signature bitmap are skipped. The missing-arm message passes from
 * PrepareDC through m_strPendingArm to OnDraw, which marks it told only after a screen paint.
 */
#include "views/fl_pl_view.h"

#include <algorithm>

#include "platform/numtext.h"
#include "route/way_doc.h"
#include "views/flight_plan_fill.h"

namespace {

// String-table numbers of the form's texts.
enum FormText : int {
    // Each id after the first is one more than the one before, so inserting or reordering a name
    // here shifts every later label to a different string.
    kBundesrepublik = 2600, kDeutschland, kTitle, kAddressee, kAnschrift, kFilingTime, kAufgabezeit,
    kOriginator, kAufgeber, kSpecificIdent, kBesondereAnschriften, kMarkerFF, kMarker, kMarkerFpl,
    kIdentEn, kIdentDe, kRulesEn, kRulesDe, kTypeOfFlightEn, kTypeOfFlightDe, kNumberEn, kNumberDe,
    kAircraftTypeEn, kAircraftTypeDe, kWakeEn, kWakeDe, kEquipmentEn, kEquipmentDe, kDepartureEn,
    kDepartureDe, kTimeEn, kTimeDe, kSpeedEn, kSpeedDe, kLevelEn, kLevelDe, kRouteEn, kRouteDe,
    kDestinationEn, kDestinationDe, kEetEn, kEetDe, kHr, kMin, kAlternateEn, kAlternateDe,
    kAlternate2En, kAlternate2De, kOtherEn, kOtherDe, kSupplementary, kEnduranceEn, kEnduranceDe,
    kPersonsEn, kPersonsDe, kRadioEn, kRadioDe, kUhf, kVhf, kElba, kSurvivalEn, kSurvivalDe, kPolar,
    kDesert, kMaritime, kJungle, kJacketsEn, kJacketsDe, kLight, kFloures, kDinghies, kCapacityEn,
    kCapacityDe, kCover, kColourEn, kColourDe, kMarkingsEn, kMarkingsDe, kRemarksEn, kRemarksDe,
    kPilotEn, kPilotDe, kNotTransmittedEn, kNotTransmittedDe, kFiledByEn, kFiledByDe, kSignatureEn,
    kSignatureDe, kAdditionalEn, kAdditionalDe, kAvailableEn, kAvailableDe, kBriefingEn, kBriefingDe,
};

constexpr int kLabelHeight = 17;    // label font, 1.7 mm
constexpr int kLabelLine = -20;     // one label line
constexpr int kValueHeight = 38;    // value font
// Negative because y falls down the page; it is also the step between wrapped value lines, so one
// extra line adds 45 to a box.
constexpr int kValueLine = -45;
constexpr int kBoxHeight = 62;
constexpr int kLabelsDepth = 42;    // two label lines above a box
// The labels take 42, the box 62 and the gap 24: 42 + 62 + 24 = 128.
constexpr int kRowPitch = 128;      // labels, box and the gap to the next row
constexpr int kLetterBox = 60;
constexpr int kStrikePen = 4;

// Splits a time stored as hhmm into two-digit hours or minutes, e.g. 130 gives "01" and "30";
// hours are taken modulo 100, so 12530 gives "25".
std::string hhmmPart(int hhmm, bool hours) {
    return strFormat("%02d", hours ? (hhmm / 100) % 100 : hhmm % 100);
}

}  // namespace

CFlPlView::CFlPlView(CFlightPlanDoc* plan, CWayDoc* route) : CRouteTextView(route), m_pPlan(plan) {
    SetGraphicView(true);
}

void CFlPlView::CreateViewFonts(Canvas& dc) {
    SetupFonts(dc);
    SetMarginAndGap(m_nFontSize);
    m_LabelFont = Font{"Arial", kLabelHeight, 400};
    m_ValueFont = Font{"Arial", kValueHeight, 700};
    m_TitleFont = Font{"Arial", 45, 700};
}

void CFlPlView::PrepareDC(Canvas& dc) {
    CTextViewTool::PrepareDC(dc);
    // The fixed form width replaces the page's own width, so rules and extent follow the form
    // geometry whatever the paper.
    m_nPageHeight = GetPageSize(dc).cy;
    m_nRuleStartX = 0;
    m_nRuleEndX = kFormWidth;
    m_nPageWidth = kFormWidth;
    // Without a document only the geometry is set, and m_Items keeps what the last layout showed.
    if (!m_pPlan) return;
    FlightPlanSources sources;
    sources.route = Route();
    sources.plane = Plane();
    sources.weather = &CurrentWeather();
    sources.load = &CurrentLoad();
    std::string arm;
    RefreshFlightPlan(*m_pPlan, sources, &arm);
    // Copied so Body and Items() show this layout's values even if the document changes before the
    // paint.
    m_Items = m_pPlan->m_Items;
    // A missing arm is told once for each change of the route: it is
    // recorded with every layout until the form was shown with it.
    if (!arm.empty() && arm != m_strToldArm) RecordWarning(arm);
    m_strPendingArm = arm;
    // Clearing the told message once the arm is present makes a later loss of the same arm be
    // reported anew.
    if (arm.empty()) m_strToldArm.clear();
}

void CFlPlView::OnDraw(Canvas& dc) {
    CTextViewTool::OnDraw(dc);
    // Only a screen paint counts as shown; a printed or measuring pass leaves the message pending,
    // so the next layout records it again.
    if (m_bDrawing && !IsPrinting()) m_strToldArm = m_strPendingArm;
}

void CFlPlView::PageHeader(Canvas&, int& y, int) {
    // The form begins at the page top with no header, so Body starts from y = 0.
    y = 0;
}

void CFlPlView::Labels(Canvas& dc, int x, int y, int english, int german) {
    dc.SetFont(m_LabelFont);
    PutTextLeft(dc, x, y, english);
    PutTextLeft(dc, x, y + kLabelLine, german);
}

void CFlPlView::Box(Canvas& dc, int x, int top, int width, int height) {
    if (!m_bDrawing) return;
    FillFrameRect(dc, Rect{x, top, x + width, top - height}, m_pPlan->m_bGreyBackground ? kGrey : 0xFFFFFF);
}

// Greedy word wrap in the value font: words split at spaces, and runs of spaces leave no empty
// words. Each word joins the current line while the joined extent stays within `width`. A word
// wider than `width` still goes alone on a new line rather than being broken. Lines past
// `maxLines` are dropped without a mark, so long text is cut off at the box.
std::vector<std::string> CFlPlView::Wrap(Canvas& dc, const std::string& text, int width, int maxLines) {
    dc.SetFont(m_ValueFont);
    std::vector<std::string> lines(1);
    std::string word;
    auto place = [&] {
        if (word.empty()) return;
        std::string& line = lines.back();
        const std::string joined = line.empty() ? word : line + " " + word;
        if (line.empty() || dc.TextExtent(joined).cx <= width)
            line = joined;
        else
            lines.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ')
            place();
        else
            word += c;
    }
    place();
    if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<size_t>(maxLines));
    return lines;
}

int CFlPlView::Field(Canvas& dc, int x, int y, int width, int english, int german, const std::string& value,
                     int lines) {
    Labels(dc, x, y, english, german);
    const int top = y - kLabelsDepth;
    // Each extra line adds 45: three lines give 62 + 2 × 45 = 152, so the returned bottom is y −
    // 42 − 152 = y − 194.
    const int height = kBoxHeight + (lines - 1) * -kValueLine;
    Box(dc, x, top, width, height);
    dc.SetFont(m_ValueFont);
    int textY = top - 10;
    // Text is inset 10 on each side, hence the wrap width of width − 20.
    for (const std::string& line : Wrap(dc, value, width - 20, lines)) {
        PutTextLeft(dc, x + 10, textY, line);
        textY += kValueLine;
    }
    return top - height;
}

void CFlPlView::StrikeThrough(Canvas& dc, int x, int top, int width, int height) {
    if (!m_bDrawing) return;
    // The previous pen is restored so later frames keep their own width.
    const Pen previous = dc.CurrentPen();
    dc.SetPen(Pen{PenStyle::Solid, kStrikePen, 0});
    // One diagonal from the box's bottom-left to its top-right corner.
    dc.Line({x, top - height}, {x + width, top});
    dc.SetPen(previous);
}

void CFlPlView::LetterBox(Canvas& dc, int x, int top, const std::string& letter, bool set) {
    Box(dc, x, top, kLetterBox, kLetterBox);
    dc.SetFont(m_ValueFont);
    // The letter is centred 30 in from x on the 60-wide box.
    PutTextCentre(dc, x + kLetterBox / 2, top - 10, letter);
    if (!set) StrikeThrough(dc, x, top, kLetterBox, kLetterBox);
}

void CFlPlView::Marker(Canvas& dc, int x, int y, int id) {
    dc.SetFont(m_BoldFont);
    PutTextLeft(dc, x, y, id);
}

void CFlPlView::DrawSignature(Canvas& dc, int x, int top, int width, int height) {
    dc.SetFont(m_ValueFont);
    // In text mode the typed signature is written even in the measuring pass; the bitmap is read
    // through the loader on every paint.
    if (!m_pPlan->m_bSignatureBitmap) {
        PutTextLeft(dc, x + 10, top - 10, m_pPlan->m_strSignature);
        return;
    }
    if (!m_bDrawing || !m_LoadSignature || m_pPlan->m_strSignatureFile.empty()) return;
    const std::optional<RasterImage> image = m_LoadSignature(m_pPlan->m_strSignatureFile);
    if (!image || !image->valid()) return;
    // Scaled into the box, keeping its proportions.
    const auto [w, h] = FitScale(image->width, image->height, image->width, image->height, width - 20, height - 20);
    // A zero or negative size, from a too-small box or an empty image, draws nothing.
    if (w <= 0 || h <= 0) return;
    dc.DrawImage(*image, Rect{x + 10, top - 10, x + 10 + w, top - 10 - h});
}

int CFlPlView::Body(Canvas& dc, int&, int& y, int, int drawing) {
    // Box, StrikeThrough and the other painting helpers read this flag, so it must be set before
    // any of them runs.
    m_bDrawing = drawing;
    // Restored at the end so the caller's font survives the many font switches below.
    const Font previous = dc.CurrentFont();
    const FlightPlanItems& it = m_Items;
    const int W = kFormWidth;
    const int markerX = W - 110;
    int top = y - 20;

    // Header.
    dc.SetFont(m_BoldFont);
    PutTextLeft(dc, 0, top, kBundesrepublik);
    PutTextLeft(dc, 0, top + LineHeight(), kDeutschland);
    dc.SetFont(m_TitleFont);
    PutTextCentre(dc, W / 2 + 150, top - 10, kTitle);
    top -= 110;

    // Addressees, filing time and originator.
    if (m_bDrawing) FrameRect(dc, 0, top, W, top - 300);
    Marker(dc, 10, top - 55, kMarkerFF);
    Field(dc, 200, top - 10, W - 350, kAddressee, kAnschrift, std::string());
    Marker(dc, markerX, top - 55, kMarker);
    Field(dc, 10, top - 125, 300, kFilingTime, kAufgabezeit, std::string());
    Field(dc, 350, top - 125, 700, kOriginator, kAufgeber, std::string());
    Marker(dc, 1080, top - 170, kMarker);
    Labels(dc, 10, top - 245, kSpecificIdent, kBesondereAnschriften);
    top -= 340;

    // Items 3, 7 and 8.
    Marker(dc, 0, top - 50, kMarkerFpl);
    Field(dc, 250, top, 450, kIdentEn, kIdentDe, it.ident);
    Field(dc, 750, top, 250, kRulesEn, kRulesDe, ChoiceLetters(kFlightRulesTexts, it.flightRules));
    Field(dc, 1050, top, 250, kTypeOfFlightEn, kTypeOfFlightDe, ChoiceLetters(kFlightTypeTexts, it.flightType));
    Marker(dc, 1330, top - 50, kMarker);
    top -= kRowPitch;

    // Items 9 and 10.
    Field(dc, 0, top, 150, kNumberEn, kNumberDe, strFormat("%d", it.number));
    Field(dc, 200, top, 300, kAircraftTypeEn, kAircraftTypeDe, it.aircraftType);
    Field(dc, 550, top, 330, kWakeEn, kWakeDe, ChoiceLetters(kWakeTexts, it.wake));
    Field(dc, 930, top, 400, kEquipmentEn, kEquipmentDe, it.equipment);
    dc.SetFont(m_ValueFont);
    // Item 10b, the transponder, follows a slash in its own unlabelled 100-wide box, centred at
    // 1380 + 50 = 1430.
    PutTextCentre(dc, 1355, top - kLabelsDepth - 10, "/");
    Box(dc, 1380, top - kLabelsDepth, 100, kBoxHeight);
    PutTextCentre(dc, 1430, top - kLabelsDepth - 10, ChoiceLetters(kTransponderTexts, it.transponder));
    Marker(dc, 1510, top - 50, kMarker);
    top -= kRowPitch;

    // Item 13.
    Field(dc, 0, top, 350, kDepartureEn, kDepartureDe, it.departure);
    // %04d keeps the leading zero of a time such as 930, shown as "0930".
    Field(dc, 400, top, 200, kTimeEn, kTimeDe, strFormat("%04d", it.time));
    Marker(dc, 630, top - 50, kMarker);
    top -= kRowPitch;

    // Item 15.
    Field(dc, 0, top, 250, kSpeedEn, kSpeedDe, it.speed);
    Field(dc, 300, top, 250, kLevelEn, kLevelDe, it.level);
    // The route may wrap over three lines, so the next row starts 25 below the returned box bottom
    // instead of one row pitch lower.
    top = Field(dc, 600, top, W - 600, kRouteEn, kRouteDe, it.route, 3) - 25;

    // Item 16.
    Field(dc, 0, top, 350, kDestinationEn, kDestinationDe, it.destination);
    // Hours and minutes share one box, two spaces apart, with the hr and min labels written inside
    // its lower part.
    Field(dc, 400, top, 300, kEetEn, kEetDe, hhmmPart(it.totalEet, true) + "  " + hhmmPart(it.totalEet, false));
    dc.SetFont(m_LabelFont);
    PutTextLeft(dc, 410, top - kLabelsDepth - kBoxHeight + 18, kHr);
    PutTextLeft(dc, 520, top - kLabelsDepth - kBoxHeight + 18, kMin);
    Field(dc, 750, top, 350, kAlternateEn, kAlternateDe, it.alternates[0]);
    Field(dc, 1150, top, 350, kAlternate2En, kAlternate2De, it.alternates[1]);
    Marker(dc, 1530, top - 50, kMarker);
    top -= kRowPitch;

    // Item 18.
    top = Field(dc, 0, top, W - 150, kOtherEn, kOtherDe, it.other, 2);
    // Two lines for item 18; the marker sits 30 above the returned bottom, inside the box.
    Marker(dc, W - 130, top + 30, kMarker);
    top -= 40;

    // Item 19.
    if (m_bDrawing) HorizontalRule(dc, top, 0, W);
    dc.SetFont(m_BoldFont);
    PutTextCentre(dc, W / 2, top - 10, kSupplementary);
    top -= 70;

    Field(dc, 0, top, 250, kEnduranceEn, kEnduranceDe,
          hhmmPart(it.endurance, true) + "  " + hhmmPart(it.endurance, false));
    Field(dc, 300, top, 200, kPersonsEn, kPersonsDe, strFormat("%d", it.persons));
    Labels(dc, 600, top, kRadioEn, kRadioDe);
    const int radioTop = top - kLabelsDepth;
    // Boxes at x = 1000, 1200 and 1400, each with its label right of the letter; a zero flag
    // strikes its letter through.
    const std::pair<int, bool> radios[] = {{kUhf, it.radioUhf != 0}, {kVhf, it.radioVhf != 0}, {kElba, it.radioElba != 0}};
    const char* radioLetters[] = {"U", "V", "E"};
    for (int i = 0; i < 3; ++i) {
        const int x = 1000 + i * 200;
        dc.SetFont(m_LabelFont);
        PutTextLeft(dc, x + kLetterBox + 10, radioTop - 20, radios[i].first);
        LetterBox(dc, x, radioTop, radioLetters[i], radios[i].second);
    }
    top -= kRowPitch;

    // Survival equipment and jackets.
    Labels(dc, 0, top, kSurvivalEn, kSurvivalDe);
    const int survivalTop = top - kLabelsDepth;
    // S stays unstruck while any of P, D, M or J is set; J below works the same way for the
    // jackets.
    const bool anySurvival = it.survivalPolar || it.survivalDesert || it.survivalMaritime || it.survivalJungle;
    LetterBox(dc, 0, survivalTop, "S", anySurvival);
    const std::pair<int, bool> survival[] = {{kPolar, it.survivalPolar != 0}, {kDesert, it.survivalDesert != 0},
                                             {kMaritime, it.survivalMaritime != 0}, {kJungle, it.survivalJungle != 0}};
    const char* survivalLetters[] = {"P", "D", "M", "J"};
    for (int i = 0; i < 4; ++i) {
        const int x = 100 + i * 190;
        dc.SetFont(m_LabelFont);
        PutTextLeft(dc, x + kLetterBox + 8, survivalTop - 20, survival[i].first);
        LetterBox(dc, x, survivalTop, survivalLetters[i], survival[i].second);
    }
    Labels(dc, 900, top, kJacketsEn, kJacketsDe);
    const bool anyJacket = it.jacketLight || it.jacketFlouresc || it.jacketUhf || it.jacketVhf;
    LetterBox(dc, 900, survivalTop, "J", anyJacket);
    const std::pair<int, bool> jackets[] = {{kLight, it.jacketLight != 0}, {kFloures, it.jacketFlouresc != 0},
                                            {kUhf, it.jacketUhf != 0}, {kVhf, it.jacketVhf != 0}};
    const char* jacketLetters[] = {"L", "F", "U", "V"};
    for (int i = 0; i < 4; ++i) {
        const int x = 1000 + i * 190;
        dc.SetFont(m_LabelFont);
        PutTextLeft(dc, x + kLetterBox + 8, survivalTop - 20, jackets[i].first);
        LetterBox(dc, x, survivalTop, jacketLetters[i], jackets[i].second);
    }
    top -= kRowPitch + 20;

    // Dinghies.
    dc.SetFont(m_LabelFont);
    PutTextLeft(dc, 0, top, kDinghies);
    // With no dinghies the D box is struck and number and capacity stay blank, whatever capacity
    // is stored.
    LetterBox(dc, 0, top - kLabelsDepth, "D", it.dinghies > 0);
    Field(dc, 400, top, 180, kNumberEn, kNumberDe, it.dinghies > 0 ? strFormat("%d", it.dinghies) : std::string());
    Field(dc, 630, top, 230, kCapacityEn, kCapacityDe,
          it.dinghies > 0 ? strFormat("%d", it.dinghyCapacity) : std::string());
    Labels(dc, 910, top, kCover, kCover);
    LetterBox(dc, 910, top - kLabelsDepth, "C", it.dinghyCover != 0);
    Field(dc, 1010, top, W - 1010, kColourEn, kColourDe, it.dinghyColour);
    top -= kRowPitch;

    // Markings, remarks, pilot.
    Field(dc, 0, top, W, kMarkingsEn, kMarkingsDe, it.markings);
    top -= kRowPitch;
    Field(dc, 0, top, W, kRemarksEn, kRemarksDe, it.remarks);
    // Empty remarks are struck through across the whole box width.
    if (it.remarks.empty()) StrikeThrough(dc, 0, top - kLabelsDepth, W, kBoxHeight);
    top -= kRowPitch;
    Field(dc, 0, top, W, kPilotEn, kPilotDe, it.pilot);
    top -= kRowPitch;

    // Remarks not for transmission, the filer and the signature.
    Labels(dc, 0, top, kNotTransmittedEn, kNotTransmittedDe);
    const int remarksTop = top - kLabelsDepth;
    // Three value lines plus 20: 3 × 45 + 20 = 155 deep.
    Box(dc, 0, remarksTop, 1000, 3 * -kValueLine + 20);
    dc.SetFont(m_ValueFont);
    for (int i = 0; i < 3; ++i) PutTextLeft(dc, 10, remarksTop - 10 + i * kValueLine, it.notTransmitted[static_cast<size_t>(i)]);
    Labels(dc, 1050, top, kFiledByEn, kFiledByDe);
    Box(dc, 1050, remarksTop, W - 1050, 3 * -kValueLine + 20);
    DrawSignature(dc, 1050, remarksTop, W - 1050, 3 * -kValueLine + 20);
    // The signature field starts 25 below the filer box.
    top = remarksTop - (3 * -kValueLine + 20) - 25;
    Field(dc, 1050, top, W - 1050, kSignatureEn, kSignatureDe, std::string());

    // The filer's notes for the briefing office.
    const std::pair<int, int> notes[] = {{kAdditionalEn, kAdditionalDe}, {kAvailableEn, kAvailableDe},
                                         {kBriefingEn, kBriefingDe}};
    for (const auto& [english, german] : notes) {
        Labels(dc, 0, top, english, german);
        // A rule from 450 to 1000 for each handwritten note, one every 70.
        if (m_bDrawing) HorizontalRule(dc, top - kLabelsDepth, 450, 1000);
        top -= 70;
    }
    // Keeps the extent at least the full form height of 2600 even when the rows end higher.
    top = std::min(top, -kFormHeight);

    dc.SetFont(previous);
    y = top;
    // Margins of 100 beyond the form width and 50 below the last row.
    SetExtentWidth(kFormWidth + 100);
    SetExtentHeight(top - 50);
    return 0;
}
