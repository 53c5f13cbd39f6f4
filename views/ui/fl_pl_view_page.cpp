/*
 * Builds the flight plan page on the shared document text page and adds a subscription to the plan
 * itself, which is reset when the widget is destroyed. CopyFlightPlanMessage refills the plan and
 * puts its message text on the clipboard.
 */
#include "views/ui/fl_pl_view_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "views/flight_plan_message.h"
#include "views/ui/document_text_page.h"
#include "views/ui/text_view_widget.h"

ViewPage MakeFlightPlanViewPage(const ViewDocuments& documents, CFlightPlanDoc* plan, SignatureLoader signature,
                                QWidget* parent) {
    auto view = std::make_unique<CFlPlView>(plan, documents.route);
    view->SetSignatureLoader(std::move(signature));
    CFlPlView* form = view.get();
    DocumentTextPageOptions options;
    options.routeChanged = [form] { form->NoteRouteChanged(); };
    ViewPage page = MakeDocumentTextPage(std::move(view), documents, parent, options);
    // With no plan, or no widget, the page follows only the shared documents.
    if (plan && page.widget) {
        auto* widget = static_cast<TextViewWidget*>(page.widget);
        auto subscription = std::make_shared<Subscription>(
            plan->Subscribe([widget](CDocument&, int, const void*) { widget->OnUpdate(); }));
        QObject::connect(widget, &QObject::destroyed, [subscription] { subscription->Reset(); });
    }
    return page;
}

std::string CopyFlightPlanMessage(CFlightPlanDoc& plan, const FlightPlanSources& sources,
                                  const std::string& dateOfFlight) {
    // The plan is refreshed from the sources before its items are turned into text.
    RefreshFlightPlan(plan, sources);
    const std::string text = FlightPlanMessageText(plan.m_Items, sources.route, sources.plane, dateOfFlight);
    // Without a clipboard, the text is still returned.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
    return text;
}
