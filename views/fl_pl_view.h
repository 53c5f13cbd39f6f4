#pragma once
// The flight plan view ("Flugplan"): the ICAO flight plan drawn on the
// bilingual German form in a fixed A4 geometry (tenths of a millimetre),
// the same on screen and on paper. Each item has its English and German
// label above a box; the boxes are grey or white as the document's print
// preference says; unset flags of item 19 are struck through; the
// signature is its text or the scanned bitmap.
//
// In automatic mode the document is filled from the route, the aircraft,
// the load and the flight log each time the view is laid out; a missing
// lever arm is reported once per change of the route.

#include <functional>
#include <optional>
#include <string>

#include "views/flight_plan_doc.h"
#include "views/route_text_view.h"

struct RasterImage;

// Reads the signature bitmap `path`; nothing when it cannot be read.
using SignatureLoader = std::function<std::optional<RasterImage>(const std::string& path)>;

class CFlPlView : public CRouteTextView {
public:
    // Width and height of the form.
    static constexpr int kFormWidth = 1800;
    static constexpr int kFormHeight = 2600;
    static constexpr Colour kGrey = 0xD8D8D8;

    // `plan` must outlive the view; nullptr shows nothing.
    CFlPlView(CFlightPlanDoc* plan, CWayDoc* route = nullptr);

    void SetSignatureLoader(SignatureLoader loader) { m_LoadSignature = std::move(loader); }
    // The route was changed or replaced: a missing arm is told again.
    void NoteRouteChanged() { m_strToldArm.clear(); }
    const std::string& PendingArmMessage() const { return m_strPendingArm; }

    bool HasDocument() const override { return m_pPlan != nullptr; }
    // Drawing on the screen marks the missing arm of the last layout as told.
    void OnDraw(Canvas& dc) override;
    void CreateViewFonts(Canvas& dc) override;
    void PrepareDC(Canvas& dc) override;
    int Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) override;
    // The form has no common page header or footer.
    void PageHeader(Canvas& dc, int& y, int width) override;
    void PageFooter(Canvas&, int&, int) override {}

    // What the last layout showed.
    const FlightPlanItems& Items() const { return m_Items; }

private:
    void Labels(Canvas& dc, int x, int y, int english, int german);
    // A box of the form from (x, top) downward, filled grey or white.
    void Box(Canvas& dc, int x, int top, int width, int height);
    // Labels at y and a value box below them; returns the box's bottom.
    int Field(Canvas& dc, int x, int y, int width, int english, int german, const std::string& value,
              int lines = 1);
    // A one-letter box struck through when `set` is false.
    void LetterBox(Canvas& dc, int x, int top, const std::string& letter, bool set);
    void StrikeThrough(Canvas& dc, int x, int top, int width, int height);
    void Marker(Canvas& dc, int x, int y, int id);
    std::vector<std::string> Wrap(Canvas& dc, const std::string& text, int width, int maxLines);
    void DrawSignature(Canvas& dc, int x, int top, int width, int height);

    CFlightPlanDoc* m_pPlan;
    FlightPlanItems m_Items;
    SignatureLoader m_LoadSignature;
    std::string m_strToldArm;     // the missing-arm message the user has seen
    std::string m_strPendingArm;  // the one of the last layout
    Font m_LabelFont;
    Font m_ValueFont;
    Font m_TitleFont;
};
