#pragma once
// The window of the vertical profile, view 4 of the main window
// ("Höhenprofil").

#include <QWidget>

#include "platform/qt/view_page.h"
#include "profile/elev_view.h"
#include "views/view_documents.h"

// The page of the profile of the route of `documents`. The picture fills the
// window and is drawn again when the window's size changes and whenever the
// route, the aircraft, the weather, the units, the font, the terrain or the
// airspace regions announce a change. It prints, previews and copies like
// every text view. The documents and sources must outlive the page.
ViewPage MakeElevViewPage(const ViewDocuments& documents, const ProfileSources& sources, QWidget* parent);
