/*
 * Builds the flight log page: a course view inside a document text page whose route-change hook
 * calls the view's OnRouteChanged before each update.
 */
#include "views/ui/course_view_page.h"

#include <memory>
#include <utility>

#include "views/course_view.h"
#include "views/ui/document_text_page.h"

ViewPage MakeCourseViewPage(const ViewDocuments& documents, QWidget* parent) {
    auto view = std::make_unique<CCourseView>();
    CCourseView* course = view.get();
    DocumentTextPageOptions options;
    options.routeChanged = [course] { course->OnRouteChanged(); };
    return MakeDocumentTextPage(std::move(view), documents, parent, options);
}
