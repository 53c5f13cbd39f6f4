/*
 * Runs pdftotext through the shell for one page of a printout, with the PDF path quoted as a
 * single shell word.
 */
#include "support/pdf_text.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A shell word for any path, quotes inside it included.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Each quote closes the word, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

}  // namespace

bool havePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

std::string pdfPageText(const std::string& pdf, int page) {
    const std::string number = std::to_string(page);
    std::string command = "pdftotext -layout -f ";
    command += number;
    command += " -l ";
    command += number;
    command += ' ';
    command += shellQuoted(pdf);
    command += " - 2>/dev/null";
    // When popen fails the pointer is null, the loop never reads, and the text is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    size_t n;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, n);
    return text;
}
