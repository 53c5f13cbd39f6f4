/*
 * Builds the route data, aircraft and location list pages, each a newly created view wrapped by
 * MakeDocumentTextPage. The location page also subscribes its widget to the location database, so
 * database changes trigger a new update.
 */
#include "views/ui/route_data_pages.h"

#include <memory>

#include "locations/loc_doc.h"
#include "views/loc_view.h"
#include "views/plane_view.h"
#include "views/ui/document_text_page.h"
#include "views/ui/text_view_widget.h"
#include "views/way_view.h"

ViewPage MakeWayViewPage(const ViewDocuments& documents, QWidget* parent) {
    return MakeDocumentTextPage(std::make_unique<CWayView>(), documents, parent);
}

ViewPage MakePlaneViewPage(const ViewDocuments& documents, QWidget* parent) {
    return MakeDocumentTextPage(std::make_unique<CPlaneView>(), documents, parent);
}

ViewPage MakeLocViewPage(const ViewDocuments& documents, const CLocDoc* locations, QWidget* parent) {
    ViewPage page = MakeDocumentTextPage(std::make_unique<CLocView>(locations), documents, parent);
    if (locations && page.widget) {
        // The cast assumes that page.widget is the TextViewWidget built by MakeDocumentTextPage.
        auto* widget = static_cast<TextViewWidget*>(page.widget);
        auto subscription = std::make_shared<Subscription>(
            locations->Subscribe([widget](CDocument&, int, const void*) { widget->OnUpdate(); }));
        // The shared pointer keeps the subscription alive after this function returns. It is reset
        // once the widget is destroyed, because the callback holds the raw widget pointer.
        QObject::connect(widget, &QObject::destroyed, [subscription] { subscription->Reset(); });
    }
    return page;
}
