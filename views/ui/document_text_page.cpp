/*
 * Wraps a text view in a TextViewWidget and turns it into a ViewPage. When documents are followed,
 * each non-null document gets a subscription that refreshes the widget, and the route's
 * subscription first calls the routeChanged hook. The subscriptions live in a shared vector that
 * is cleared when the widget is destroyed. The page handles print, print preview and copy.
 */
#include "views/ui/document_text_page.h"

#include <utility>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "route/way_doc.h"
#include "views/appendix_doc.h"
#include "views/font_doc.h"
#include "views/text_view_tool.h"
#include "views/ui/text_view_commands.h"
#include "views/ui/text_view_widget.h"

ViewPage MakeDocumentTextPage(std::unique_ptr<CTextViewTool> view, const ViewDocuments& documents, QWidget* parent,
                              const DocumentTextPageOptions& options) {
    view->SetDocuments(documents);
    auto* widget = new TextViewWidget(std::move(view), parent);

    if (options.followDocuments) {
        // The vector is shared so that the destroyed handler can keep the subscriptions after this
        // function returns.
        auto subscriptions = std::make_shared<std::vector<Subscription>>();
        const std::function<void()> routeChanged = options.routeChanged;
        auto follow = [&](const CDocument* doc, bool isRoute) {
            if (!doc) return;
            subscriptions->push_back(doc->Subscribe([widget, routeChanged, isRoute](CDocument&, int, const void*) {
                // The hook runs before OnUpdate, so the view already knows of the route change
                // when it measures again.
                if (isRoute && routeChanged) routeChanged();
                widget->OnUpdate();
            }));
        };
        follow(documents.route, true);
        follow(documents.planes, false);
        follow(documents.weather, false);
        follow(documents.load, false);
        follow(documents.units, false);
        follow(documents.presets, false);
        follow(documents.appendix, false);
        follow(documents.font, false);
        QObject::connect(widget, &QObject::destroyed, [subscriptions] { subscriptions->clear(); });
    }

    ViewPage page;
    page.widget = widget;
    page.state = [](int command) -> std::optional<CommandState> {
        if (command == kPrintCommand || command == kPrintPreviewCommand || command == kCopyCommand)
            return CommandState{true, false};
        // Any other command gets no state from this page.
        return std::nullopt;
    };
    page.execute = [widget](int command) {
        if (command == kPrintCommand)
            widget->Print();
        else if (command == kPrintPreviewCommand)
            widget->PrintPreview();
        else if (command == kCopyCommand)
            widget->CopyToClipboard();
        else
            return false;
        return true;
    };
    // Without following, the page neither refreshes on activation nor gets its initial update.
    if (options.followDocuments) {
        page.activated = [widget] { widget->OnUpdate(); };
        widget->OnInitialUpdate();
    }
    return page;
}
