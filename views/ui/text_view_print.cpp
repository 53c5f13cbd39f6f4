/*
 * Connects text views to printing, print preview, PDF export and clipboard copy. TextViewPages
 * turns a view into a PageSource of two callbacks: one prepares the view for a canvas and counts
 * its pages, the other draws one page. Every entry point holds a KeepExtent for its whole run.
 * This restores the view's extent and drawing flag once the output ends, whether it succeeded or
 * not.
 */
#include "views/ui/text_view_print.h"

#include <QPrinter>
#include <QString>
#include <algorithm>
#include <memory>

#include "platform/prompt.h"
#include "platform/qt/clipboard_image.h"
#include "platform/qt/qt_prompt.h"
#include "views/text_view_tool.h"

namespace {

// Printer passes end with the printer's layout in the view; the scroll
// sizes on the screen must keep the extent of the last screen update.
class KeepExtent {
public:
    // Captures the extent on construction. The destructor writes both dimensions back and switches
    // drawing on again at any scope exit.
    explicit KeepExtent(CTextViewTool& view) : view_(view), extent_(view.GetExtent()) {}
    ~KeepExtent() {
        view_.SetExtentWidth(extent_.cx);
        view_.SetExtentHeight(extent_.cy);
        view_.SetDrawing(true);
    }
    // KeepExtent can be neither copied nor moved, so exactly one destructor restores each saved
    // extent.
    KeepExtent(const KeepExtent&) = delete;
    KeepExtent& operator=(const KeepExtent&) = delete;

private:
    CTextViewTool& view_;
    Size extent_;
};

}  // namespace

PageSource TextViewPages(CTextViewTool& view) {
    PageSource source;
    // Both lambdas capture the view by reference, so the view must outlive the returned source. A
    // graphic view always counts as one page.
    source.countPages = [&view](Canvas& canvas) {
        view.OnPreparePrinting();
        view.OnPrepareDC(canvas);
        return view.IsGraphicView() ? 1 : view.GetPageCount();
    };
    // PreparePrintPage readies the canvas before OnPrint draws the requested page.
    source.drawPage = [&view](Canvas& canvas, int page) {
        view.PreparePrintPage(canvas);
        view.OnPrint(canvas, page);
    };
    return source;
}

bool PrintTextView(CTextViewTool& view, QWidget* parent) {
    QPrinter& printer = ProgramPrinter();
    view.OnPreparePrinting();
    // The page range is chosen anew for every print.
    if (view.IsGraphicView()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(1, 1);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    // A cancelled dialog returns false before any extent is saved or anything is drawn.
    if (!RunPrintDialog(parent, printer)) return false;
    KeepExtent keep(view);
    if (!PrintPages(printer, TextViewPages(view))) {
        QtPrompt fallback(parent);
        // The error goes to the documents' prompt when one is set, otherwise to a Qt prompt on
        // parent.
        Prompt& prompt = view.Documents().prompt ? *view.Documents().prompt : fallback;
        prompt.Message("Die Seiten konnten nicht gedruckt werden.", MessageKind::Error);
        return false;
    }
    return true;
}

void PreviewTextView(CTextViewTool& view, QWidget* parent) {
    QPrinter& printer = ProgramPrinter();
    // Preview always starts with all pages offered. The extent is restored when ShowPrintPreview
    // returns.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    KeepExtent keep(view);
    view.OnPreparePrinting();
    ShowPrintPreview(parent, TextViewPages(view), printer);
}

bool ExportTextViewPdf(CTextViewTool& view, const std::string& path, const std::string& title) {
    return ExportTextViewsPdf({&view}, path, title);
}

bool ExportTextViewsPdf(const std::vector<CTextViewTool*>& views, const std::string& path,
                        const std::string& title) {
    // There is one KeepExtent per view, held until the export returns. The unique_ptr keeps each
    // one in place, since KeepExtent cannot be moved.
    std::vector<std::unique_ptr<KeepExtent>> keep;
    std::vector<PageSource> sources;
    for (CTextViewTool* view : views) {
        keep.push_back(std::make_unique<KeepExtent>(*view));
        sources.push_back(TextViewPages(*view));
    }
    // The page counts of the last count decide which view draws a page.
    auto counts = std::make_shared<std::vector<int>>(sources.size(), 0);
    PageSource all;
    // Counts the views in order and stores at least 1 for each, so an empty view still takes a
    // page. For example, counts 3, 0 and 2 are stored as 3, 1 and 2, for a total of 6.
    all.countPages = [sources, counts](Canvas& canvas) {
        int total = 0;
        for (size_t i = 0; i < sources.size(); ++i)
            total += (*counts)[i] = std::max(1, sources[i].countPages(canvas));
        return total;
    };
    // Maps an overall page to its view by subtracting the earlier counts. With stored counts 3, 1
    // and 2, page 5 drops to 2 after the first view and to 1 after the second, then draws page 1
    // of the third view. A page past the total draws nothing.
    all.drawPage = [sources, counts](Canvas& canvas, int page) {
        for (size_t i = 0; i < sources.size(); ++i) {
            if (page <= (*counts)[i]) {
                sources[i].drawPage(canvas, page);
                return;
            }
            page -= (*counts)[i];
        }
    };
    PdfOptions options;
    options.title = QString::fromStdString(title);
    return ExportPdf(path, all, options);
}

// Draws the whole current extent into the clipboard picture the way the screen paints it.
// KeepExtent puts the extent back afterwards.
bool CopyTextViewToClipboard(CTextViewTool& view, QWidget* window) {
    KeepExtent keep(view);
    return CopyDrawingToClipboard(
        view.GetExtent(),
        [&view](Canvas& canvas) {
            view.OnPrepareDC(canvas);
            view.SetDrawing(true);
            view.OnDraw(canvas);
        },
        window);
}
