#pragma once
// The route's map window as view 2 of the main window.

#include <QWidget>

#include "mapview/ui/map_view.h"
#include "platform/qt/view_page.h"

// The page of a CRouteView on `docs`: its widget, and the map commands it
// handles while it is the visible view.
ViewPage MakeRouteMapPage(const MapViewDocs& docs, const MapViewSetup& setup, QWidget* parent);
