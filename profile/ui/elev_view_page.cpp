/*
 * Builds the profile window page. A CElevView is created, given its sources and wrapped in a
 * document text page, whose widget draws it. A ClientSizeFollower, installed as an event filter on
 * the viewport, passes the viewport size in tenths of a millimetre to the view on every resize and
 * then redraws. Subscriptions to the colour, area, grid and airspace documents redraw the page on
 * each of their changes. They are kept in a shared vector that lives as long as the lambda
 * connected to the widget's destroyed signal.
 */
#include "profile/ui/elev_view_page.h"

#include <QEvent>
#include <QObject>
#include <memory>
#include <vector>

#include "airspace/airspace_regions_doc.h"
#include "maps/color_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"
#include "views/ui/document_text_page.h"
#include "views/ui/text_view_widget.h"

namespace {

// Hands the view the size of the window's client area whenever it changes,
// and measures the view again for it.
class ClientSizeFollower : public QObject {
public:
    // Parented to the widget, so Qt deletes the follower along with the widget.
    ClientSizeFollower(TextViewWidget* widget, CElevView* view) : QObject(widget), widget_(widget), view_(view) {}

    void Apply() {
        QWidget* port = widget_->viewport();
        // Pixels divided by dots per inch and multiplied by 254 give tenths of a millimetre: 960
        // px at 96 dpi gives 2540. A reported dpi of 0 or less falls back to 96.
        const double dpiX = port->logicalDpiX() > 0 ? port->logicalDpiX() : 96;
        const double dpiY = port->logicalDpiY() > 0 ? port->logicalDpiY() : 96;
        view_->SetClientSize(Size{static_cast<int>(port->width() * 254.0 / dpiX),
                                  static_cast<int>(port->height() * 254.0 / dpiY)});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == widget_->viewport()) {
            Apply();
            widget_->OnUpdate();
        }
        // Returns false so that the resize event still reaches the viewport itself.
        return false;
    }

private:
    TextViewWidget* widget_;
    CElevView* view_;
};

}  // namespace

ViewPage MakeElevViewPage(const ViewDocuments& documents, const ProfileSources& sources, QWidget* parent) {
    auto owned = std::make_unique<CElevView>();
    CElevView* view = owned.get();
    view->SetSources(sources);
    ViewPage page = MakeDocumentTextPage(std::move(owned), documents, parent);
    auto* widget = static_cast<TextViewWidget*>(page.widget);
    auto* follower = new ClientSizeFollower(widget, view);
    // Measures once right away, since no resize event may arrive before the first paint.
    follower->Apply();
    widget->viewport()->installEventFilter(follower);

    // The layers of the picture: a change of the terrain, the airspace
    // regions or the colours draws it again.
    auto subscriptions = std::make_shared<std::vector<Subscription>>();
    // Captures by reference, which holds only because the lambda is called inside this function. A
    // null document is skipped.
    auto follow = [&](const CDocument* doc) {
        if (doc) subscriptions->push_back(doc->Subscribe([widget](CDocument&, int, const void*) { widget->OnUpdate(); }));
    };
    follow(sources.colours);
    follow(sources.areas);
    follow(sources.grids);
    follow(sources.airspaces);
    // The lambda holds its own copy of the shared pointer, which keeps the vector alive. Clearing
    // it drops every Subscription when the widget is destroyed.
    QObject::connect(widget, &QObject::destroyed, [subscriptions] { subscriptions->clear(); });
    widget->OnUpdate();
    return page;
}
