/*
 * Wraps a new CRouteView, parented to `parent`, as a page whose callbacks pass commands to it and
 * redraw it when activated.
 */
#include "mapview/ui/route_map_page.h"

ViewPage MakeRouteMapPage(const MapViewDocs& docs, const MapViewSetup& setup, QWidget* parent) {
    auto* view = new CRouteView(docs, setup, parent);
    ViewPage page;
    page.widget = view;
    page.state = [view](int command) { return view->CommandStateOf(command); };
    page.execute = [view](int command) { return view->RunCommand(command); };
    page.activated = [view] { view->Redraw(); };
    return page;
}
