/*
 * Tests a widget that hosts one paged text view and handles its PDF export, print preview,
 * scrolling, clipboard copy, prompt messages and font changes. RowsView is a minimal view that
 * draws numbered rows "Zeile i" and reports its extent, and the fixture hands it the test's
 * prompt, font and route documents before the widget takes ownership. Tests that inspect the view
 * after construction take a reference before moving the owner into the widget. Each test drives
 * the widget through its public calls or through key events and then reads the view's page count
 * and extent, the scroll bars, the clipboard image or the prompt's record.
 */
#include "views/ui/text_view_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <cmath>
#include <memory>
#include <string>

#include "shell/ui/command_registry.h"
#include "platform/scripted_prompt.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "views/font_doc.h"
#include "views/ui/font_dialog.h"
#include "views/ui/text_view_commands.h"
#include "views/ui/text_view_print.h"
#include "route/way_doc.h"

namespace {

// Numbered rows of a given width, paged the way a table view pages.
class RowsView : public CTextViewTool {
public:
    RowsView(int rows, int width) : rows_(rows), width_(width) {}
    std::string message;  // shown through the prompt on every pass when set

    void CreateViewFonts(Canvas& dc) override {
        SetupFonts(dc);
        SetMarginAndGap(m_nFontSize);
    }
    void PrepareDC(Canvas& dc) override {
        CTextViewTool::PrepareDC(dc);
        // The rule starts at the left margin and runs width_ units to the right, and the page
        // width is that same width_.
        m_nRuleStartX = m_nLeftMargin;
        m_nRuleEndX = m_nLeftMargin + width_;
        m_nPageWidth = width_;
    }
    // Returns 1 when a printed page is full, storing the next unprinted row in startRow so the
    // next call resumes there. Returns 0 once every row is drawn, and only in that case does it
    // set the extent.
    int Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) override {
        m_bDrawing = drawing;
        if (!message.empty()) ViewPrompt().Message(message);
        // The caller's font is restored on both exits, so a page break does not leave the row font
        // selected.
        const Font previous = dc.CurrentFont();
        dc.SetFont(m_NormalFont);
        for (int i = startRow; i < rows_; ++i) {
            // Only a printing pass breaks at the page end; on screen every row is drawn in one
            // pass.
            if (printing && PageFull(y)) {
                startRow = i;
                dc.SetFont(previous);
                return 1;
            }
            PutTextLeft(dc, m_nRuleStartX, y, "Zeile " + std::to_string(i));
            y += LineHeight();
        }
        dc.SetFont(previous);
        // The extent width is the sum of the rule's start and end X, the same relation the demo
        // route test expects of the course view.
        SetExtentWidth(m_nRuleStartX + m_nRuleEndX);
        SetExtentHeight(y);
        return 0;
    }

private:
    int rows_;
    int width_;
};

// 130 rows make three pages on A4 for any line height from 3.6 to 4.4 mm.
constexpr int kThreePages = 130;

// The text of one page without any blanks, so letter spacing does not matter.
std::string pageText(const std::string& pdf, int page) {
    std::string text = pdfPageText(pdf, page);
    // With blanks gone, a search for "Seite 2" is written as "Seite2" and works however the PDF
    // spaces its letters.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f'; });
    return text;
}

void pressKey(QWidget& w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

class TextViewWidgetTest : public ::testing::Test {
protected:
    ScriptedPrompt prompt;
    CFontDoc fontDoc;
    CWayDoc route;

    // A view that reads the test's prompt, font and route.
    std::unique_ptr<RowsView> makeView(int rows, int width) {
        auto view = std::make_unique<RowsView>(rows, width);
        ViewDocuments documents;
        documents.prompt = &prompt;
        documents.font = &fontDoc;
        documents.route = &route;
        view->SetDocuments(documents);
        return view;
    }
};

}  // namespace

// Two named waypoints make the flight line "Egelsbach - Würzburg", searched for without blanks.
TEST_F(TextViewWidgetTest, PdfPagesCarryHeaderAndPageNumber) {
    for (const char* name : {"Egelsbach", "Würzburg"}) {
        CWayPoint wp;
        wp.SetName(name);
        route.Append(wp);
    }
    auto owned = makeView(kThreePages, 1700);
    RowsView& view = *owned;
    TextViewWidget widget(std::move(owned));
    widget.OnInitialUpdate();
    // The screen extent is taken before export so that the next checks can show printing did not
    // change it.
    const Size screenExtent = view.GetExtent();

    TempDir dir;
    const std::string pdf = dir.file("flug.pdf");
    ASSERT_TRUE(widget.ExportPdf(pdf));
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_EQ(view.GetExtent(), screenExtent);  // printing leaves the screen layout alone
    // A path inside a directory that does not exist makes the export return false.
    EXPECT_FALSE(widget.ExportPdf(dir.file("fehlt/flug.pdf")));

    // The page count is checked first; only the text of each page needs pdftotext.
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    for (int page = 1; page <= 3; ++page) {
        const std::string text = pageText(pdf, page);
        EXPECT_NE(text.find(">>>Navora<<<"), std::string::npos) << page << ": " << text;
        EXPECT_NE(text.find("Flug:Egelsbach-Würzburg"), std::string::npos) << page;
        EXPECT_NE(text.find("Seite" + std::to_string(page)), std::string::npos) << page;
    }
    // Rows are numbered from 0, so the last of 130 rows is "Zeile129" and lands on page 3.
    EXPECT_NE(pageText(pdf, 3).find("Zeile129"), std::string::npos);
    // Asking for a page past the last yields no text at all.
    EXPECT_EQ(pageText(pdf, 4), "");
}

TEST_F(TextViewWidgetTest, PreviewShowsTheSamePages) {
    RowsView view(kThreePages, 1700);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                     [&](QPrinter* target) { RenderPreviewRequest(*target, TextViewPages(view)); });
    preview.updatePreview();
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(view.GetPageCount(), 3);

    // A chart prints as one page, however its body pages.
    view.SetGraphicView(true);
    preview.updatePreview();
    EXPECT_EQ(preview.pageCount(), 1);
}

TEST_F(TextViewWidgetTest, KeysScrollByPageLineAndToTheEnds) {
    TextViewWidget widget(makeView(300, 6000));
    widget.resize(400, 300);
    widget.show();
    widget.OnUpdate();
    QScrollBar* h = widget.horizontalScrollBar();
    QScrollBar* v = widget.verticalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    ASSERT_GT(v->maximum(), 0);
    const int dpiY = widget.viewport()->logicalDpiY();
    // The line step is 10 mm: 100 tenths of a millimetre times dpi / 254, rounded up. At 96 dpi
    // that is ceil(37.8) = 38 pixels.
    EXPECT_EQ(v->singleStep(), static_cast<int>(std::ceil(100.0 * dpiY / 254)));  // 10 mm
    // Sideways, one step is a tenth of the viewport width.
    EXPECT_EQ(h->singleStep(), widget.viewport()->width() / 10);

    // PageDown moves down by one viewport height, Down adds one step, and PageUp takes a height
    // off again, which leaves exactly one step.
    pressKey(widget, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), widget.viewport()->height());
    pressKey(widget, Qt::Key_Down);
    EXPECT_EQ(v->value(), widget.viewport()->height() + v->singleStep());
    pressKey(widget, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), v->singleStep());
    pressKey(widget, Qt::Key_Right);
    EXPECT_EQ(h->value(), h->singleStep());
    // End and Home move both scroll bars, to their maximum and to 0.
    pressKey(widget, Qt::Key_End);
    EXPECT_EQ(h->value(), h->maximum());
    EXPECT_EQ(v->value(), v->maximum());
    pressKey(widget, Qt::Key_Home);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
}

TEST_F(TextViewWidgetTest, CopyTakesTheWholeView) {
    auto owned = makeView(60, 1000);
    RowsView& view = *owned;
    TextViewWidget widget(std::move(owned));
    widget.resize(200, 150);
    widget.show();
    widget.OnUpdate();
    // Scrolling to the end first shows that the copy does not depend on the scroll position.
    pressKey(widget, Qt::Key_End);
    ASSERT_TRUE(widget.CopyToClipboard());
    const QImage image = QGuiApplication::clipboard()->image();
    const double dpi = widget.screen()->logicalDotsPerInchX();
    // The extent converts to pixels at 254 units per inch. For example, 1000 units at 96 dpi is
    // about 378 pixels.
    EXPECT_NEAR(image.width(), view.GetExtentWidth() * dpi / 254, 1);
    EXPECT_NEAR(image.height(), view.GetExtentHeight() * dpi / 254, 1);
    // The image is taller than the viewport, so it holds the whole view and not only the visible
    // part.
    EXPECT_GT(image.height(), widget.viewport()->height());
}

TEST_F(TextViewWidgetTest, WarningsShowOnceAfterAnUpdateNeverWhilePainting) {
    auto owned = makeView(5, 1000);
    RowsView& view = *owned;
    view.message = "Die Sicherheitsmindesthöhe wird über »Kassel« nicht eingehalten!";
    TextViewWidget widget(std::move(owned));
    widget.resize(300, 200);
    widget.OnUpdate();
    QApplication::processEvents();
    EXPECT_TRUE(prompt.Shown().empty());  // hidden: kept until the view is shown

    widget.show();
    QApplication::processEvents();
    // Two repaints must not show the message again; only the earlier update queued it.
    widget.viewport()->repaint();
    widget.viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{view.message}));

    // Each update queues the view's messages anew, so a second update brings the count to two.
    widget.OnUpdate();  // the route changed
    QApplication::processEvents();
    EXPECT_EQ(prompt.Shown().size(), 2u);
}

TEST_F(TextViewWidgetTest, FontChoiceUpdatesEveryTextView) {
    auto owned = makeView(5, 1000);
    RowsView& view = *owned;
    TextViewWidget widget(std::move(owned));
    widget.OnUpdate();
    const int before = view.GetExtentHeight();

    QFont chosen("Liberation Serif");
    chosen.setPointSizeF(14.5);
    // A 14.5 pt choice ends up as size 14 in the font document, in the view and in the font read
    // back.
    ApplyViewFont(fontDoc, chosen);
    EXPECT_EQ(fontDoc.GetFace(), "Liberation Serif");
    EXPECT_EQ(fontDoc.GetSize(), 14);
    EXPECT_EQ(view.GetFontSize(), 14);
    // The larger font makes the rows taller, and the view already shows this without any explicit
    // update from the test.
    EXPECT_GT(view.GetExtentHeight(), before);
    EXPECT_EQ(CurrentViewFont(fontDoc).pointSize(), 14);
}
