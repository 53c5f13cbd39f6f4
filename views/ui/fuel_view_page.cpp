/*
 * Wraps a newly created CFuelView in the shared document text page with its documents.
 */
#include "views/ui/fuel_view_page.h"

#include <memory>

#include "views/fuel_view.h"
#include "views/ui/document_text_page.h"

ViewPage MakeFuelViewPage(const ViewDocuments& documents, QWidget* parent) {
    return MakeDocumentTextPage(std::make_unique<CFuelView>(), documents, parent);
}
