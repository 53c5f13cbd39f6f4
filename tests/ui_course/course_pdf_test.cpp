// The flight log printed into a PDF file, read back with pdftotext.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "course_env.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "views/course_view.h"
#include "views/ui/text_view_print.h"

namespace {

// Splits the pdftotext output of one page, counted from 1, into lines so that each page can be
// searched on its own.
std::vector<std::string> pageLines(const std::string& pdf, int page) {
    std::vector<std::string> lines;
    std::istringstream in(pdfPageText(pdf, page));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits a line at whitespace; the column checks compare word lists, so different amounts of
// spacing in the extracted text do not matter.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// True when any line holds the text as a substring, because header and footer text can share a
// line with other text.
bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class CoursePdf : public CourseEnv {};

TEST_F(CoursePdf, LongRoutePrintsEveryPageWithHeadHeaderFooterAndRunningTotals) {
    // The checks below expect this route to run from WP00 to WP99 and give 99 leg rows.
    longRoute(100);
    CCourseView view;  // the route of the documents
    view.SetDocuments(documents());
    TempDir dir;
    const std::string pdf = dir.file("flug.pdf");
    // The view's FileLineText is passed in, and the "Datei: Lang.way" check on each page expects
    // to find it.
    ASSERT_TRUE(ExportTextViewPdf(view, pdf, view.FileLineText()));
    const int pages = view.GetPageCount();
    // At least three pages are needed so that the running totals cross more than one page break.
    ASSERT_GE(pages, 3);
    // The PDF is written and paginated before the skip, so those checks run even without
    // pdftotext.
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";

    int sum = 0;
    int rows = 0;
    std::vector<std::string> last;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::vector<std::string> lines = pageLines(pdf, page);
        // The title is matched letter-spaced, the way it appears in the extracted text.
        EXPECT_TRUE(contains(lines, "N a v o r a"));
        EXPECT_TRUE(contains(lines, "Flug: WP00 - WP99"));
        EXPECT_TRUE(contains(lines, "Datei: Lang.way"));
        EXPECT_TRUE(contains(lines, "Flugzeug: D-EPDF"));
        EXPECT_TRUE(contains(lines, "Seite " + std::to_string(page)));
        // The column head must appear on each page as exactly these eleven words.
        bool head = false;
        for (const std::string& line : lines)
            if (words(line) == std::vector<std::string>{"Ort", "Freq", "H.Min", "Vg", "RWK", "Dist", "Höhe",
                                                        "Krs", "Zeit", "ETO", "ATO"})
                head = true;
        EXPECT_TRUE(head);
        for (const std::string& line : lines) {
            const std::vector<std::string> w = words(line);
            // WPnn ? Vg RWK Dist Höhe Krs Zeit
            if (w.size() == 8 && w[0].rfind("WP", 0) == 0) {
                sum += std::stoi(w[4]);
                ++rows;
            }
        }
        // Keeps the lines of the last page for the total check after the loop.
        last = lines;
    }
    EXPECT_EQ(rows, 99);  // every leg once
    bool total = false;
    for (const std::string& line : last) {
        const std::vector<std::string> w = words(line);
        // The total line has two words: the summed distance, for example "250" when the legs add
        // up to 250, and a time that contains ':'.
        if (w.size() == 2 && w[0] == std::to_string(sum) && w[1].find(':') != std::string::npos) total = true;
    }
    EXPECT_TRUE(total) << "no total of " << sum << " on the last page";
}

}  // namespace
