#pragma once
// The window of the fuel sheet ("Verbrauch"), view 5 of the main window.

#include <QWidget>

#include "platform/qt/view_page.h"
#include "views/view_documents.h"

// The page of the fuel sheet on the current route; it follows the same
// documents as the flight log.
ViewPage MakeFuelViewPage(const ViewDocuments& documents, QWidget* parent);
