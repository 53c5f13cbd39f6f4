/*
 * Keeps a registry from view number to the factory that builds that view, and fills it with the
 * text views. ParseViewList turns a comma list into numbers that a caller then looks up with
 * FindPrintView. Registering a number again replaces its factory. Each factory builds its view
 * from one PrintViewContext and hands it the documents, and where it needs one, the aircraft.
 */
#include "views/print_views.h"

#include <algorithm>
#include <map>

#include "platform/numtext.h"
#include "views/course_view.h"
#include "views/fuel_view.h"
#include "views/loc_view.h"
#include "views/plane_view.h"
#include "views/way_view.h"

namespace {

// A function-local static is built on its first call, so registration works however early it runs.
std::map<int, PrintViewFactory>& factories() {
    static std::map<int, PrintViewFactory> registered;
    return registered;
}

// For views whose constructor takes the route: the route comes from the documents, and a null
// plane makes the view compute with the current aircraft.
template <typename View>
std::unique_ptr<CTextViewTool> routeView(const PrintViewContext& c) {
    auto view = std::make_unique<View>(c.documents.route);
    view->SetDocuments(c.documents);
    view->SetPlane(c.plane);
    return view;
}

}  // namespace

void RegisterPrintView(int number, PrintViewFactory factory) {
    factories()[number] = std::move(factory);
}

// Returns a copy; for an unregistered number it is an empty std::function, which the caller must
// test before calling it.
PrintViewFactory FindPrintView(int number) {
    const auto it = factories().find(number);
    return it == factories().end() ? PrintViewFactory() : it->second;
}

void RegisterTextPrintViews() {
    RegisterPrintView(1, [](const PrintViewContext& c) { return routeView<CCourseView>(c); });
    RegisterPrintView(5, [](const PrintViewContext& c) { return routeView<CFuelView>(c); });
    // The flight plan form also needs the flight plan document and the signature loader.
    RegisterPrintView(6, [](const PrintViewContext& c) -> std::unique_ptr<CTextViewTool> {
        auto view = std::make_unique<CFlPlView>(c.flightPlan, c.documents.route);
        view->SetDocuments(c.documents);
        view->SetPlane(c.plane);
        view->SetSignatureLoader(c.signature);
        return view;
    });
    RegisterPrintView(7, [](const PrintViewContext& c) { return routeView<CWayView>(c); });
    RegisterPrintView(8, [](const PrintViewContext& c) -> std::unique_ptr<CTextViewTool> {
        auto view = std::make_unique<CPlaneView>(c.plane);
        view->SetDocuments(c.documents);
        return view;
    });
    RegisterPrintView(9, [](const PrintViewContext& c) -> std::unique_ptr<CTextViewTool> {
        auto view = std::make_unique<CLocView>(c.locations);
        view->SetDocuments(c.documents);
        return view;
    });
}

// The loop runs while start <= size, so an empty text, a trailing comma or two commas in a row
// each produce an empty item, which must pass parseInteger. On failure `views` keeps the numbers
// parsed before the bad item. A number from 1 to 13 that has no registered factory is still
// accepted here.
bool ParseViewList(const std::string& text, std::vector<int>& views, std::string& error) {
    views.clear();
    size_t start = 0;
    while (start <= text.size()) {
        // When no comma is left, find gives npos; the min turns it into the text's end, so the
        // last item runs to the end.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        const auto number = parseInteger(item);
        if (!number || *number < 1 || *number > 13) {
            error = strFormat("Ungültige Ansicht »%s«: erwartet sind Nummern von 1 bis 13, durch Kommas getrennt "
                              "(z. B. 1,5,6).",
                              item.c_str());
            return false;
        }
        views.push_back(static_cast<int>(*number));
    }
    return true;
}
