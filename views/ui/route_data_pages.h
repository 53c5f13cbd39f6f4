#pragma once
// The windows of the route data ("Wegdaten"), aircraft ("Flugzeug") and
// location list ("Ortsliste") views of the main window. Each prints,
// previews and copies like every text view.

#include <QWidget>

#include "platform/qt/view_page.h"
#include "views/view_documents.h"

class CLocDoc;

// The route data of the route of `documents`; it follows the same documents
// as the flight log.
ViewPage MakeWayViewPage(const ViewDocuments& documents, QWidget* parent);
// The data sheet of the current aircraft; it follows the aircraft database,
// the units, the presets and the font.
ViewPage MakePlaneViewPage(const ViewDocuments& documents, QWidget* parent);
// The shown list of the location database `locations` (none: an empty
// page); it also follows every change the database announces. The database
// must outlive the page.
ViewPage MakeLocViewPage(const ViewDocuments& documents, const CLocDoc* locations, QWidget* parent);
