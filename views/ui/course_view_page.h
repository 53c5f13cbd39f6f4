#pragma once
// The window of the flight log, the first view of the main window.

#include <QWidget>

#include "platform/qt/view_page.h"
#include "views/view_documents.h"

class CCourseView;
class TextViewWidget;

// The page of the flight log on the route of `documents`. The view measures itself
// again whenever the route, the aircraft database, the weather, the load,
// the units, the computation presets, the appendix settings or the font
// announce a change; a change of the route also lets its warnings show once
// more. The documents must outlive the page.
ViewPage MakeCourseViewPage(const ViewDocuments& documents, QWidget* parent);
