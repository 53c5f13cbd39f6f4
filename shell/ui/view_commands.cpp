/*
 * Registers the text-view commands (font, printer set-up, appendix) and the factories that build
 * the view pages. Each factory looks up the running program's document set when a page is built,
 * not when it is registered. The factories can therefore be registered before the documents exist.
 * Without a set, a page gets an empty ViewDocuments and null sources.
 */
#include "shell/ui/view_commands.h"

#include <QApplication>
#include <memory>

#include "platform/qt/page_printer.h"
#include "shell/app_globals.h"
#include "shell/app_views.h"
#include "shell/document_set.h"
#include "shell/ui/command_registry.h"
#include "shell/ui/main_frame_views.h"
#include "shell/ui/route_commands.h"
#include "views/course_view.h"
#include "views/ui/appendix_dialog.h"
#include "views/ui/course_view_page.h"
#include "views/ui/font_dialog.h"
#include "views/ui/fuel_view_page.h"
#include "views/ui/text_view_commands.h"
#include "views/ui/route_data_pages.h"
#include "profile/ui/elev_view_page.h"
#include "shell/init_doc.h"

void RegisterTextViewCommands(CDocumentSet& documents) {
    // Held by reference in the command, so the settings document must outlive it.
    CFontDoc& font = documents.Init().Font();
    theCommands().Register(kFontCommand, [&font] { RunFontDialog(font, QApplication::activeWindow()); });
    theCommands().Register(kPrintSetupCommand, [] { RunPrintSetup(QApplication::activeWindow()); });
}

namespace {

// Resolved on every call. ProgramRoute() is reached, and so made on first use, only when a
// document set exists.
ViewDocuments programViewDocuments() {
    CDocumentSet* set = theDocumentSet();
    return set ? set->ViewDocs(&ProgramRoute()) : ViewDocuments{};
}

}  // namespace

void RegisterCourseView() {
    RegisterViewFactory(VIEW_COURSE,
                        [](QWidget* parent) { return MakeCourseViewPage(programViewDocuments(), parent); });
}

void RegisterFuelView() {
    RegisterViewFactory(VIEW_FUEL, [](QWidget* parent) { return MakeFuelViewPage(programViewDocuments(), parent); });
}

void RegisterRouteDataViews() {
    RegisterViewFactory(VIEW_WAY, [](QWidget* parent) { return MakeWayViewPage(programViewDocuments(), parent); });
    RegisterViewFactory(VIEW_PLANE,
                        [](QWidget* parent) { return MakePlaneViewPage(programViewDocuments(), parent); });
    RegisterViewFactory(VIEW_LOC, [](QWidget* parent) {
        CDocumentSet* set = theDocumentSet();
        // The location page gets a null location document when no set exists.
        return MakeLocViewPage(programViewDocuments(), set ? &set->Loc() : nullptr, parent);
    });
}

void RegisterElevView() {
    RegisterViewFactory(VIEW_ELEV, [](QWidget* parent) {
        // Without a document set, all sources keep their defaults. Otherwise the colours and
        // airspace regions come from the settings, and the terrain from the two elevation
        // documents.
        ProfileSources sources;
        if (CDocumentSet* set = theDocumentSet()) {
            sources.colours = &set->Init().Colors();
            sources.areas = &set->Elev();
            sources.grids = &set->ElevArray();
            sources.airspaces = &set->Init().AirspaceRegions();
        }
        return MakeElevViewPage(programViewDocuments(), sources, parent);
    });
}

void RegisterAppendixCommand(CDocumentSet& documents) {
    CAppendixDoc& appendix = documents.Init().Appendix();
    // The appendix document is captured by reference, so the settings must outlive the command.
    theCommands().Register(kAppendixCommand, [&appendix] {
        RunAppendixDialog(appendix, thePrompt(), QApplication::activeWindow());
    });
}
