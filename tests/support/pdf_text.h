#pragma once
// The text of printed PDF files, through poppler's pdftotext, for tests that
// check what a printout says.

#include <string>

// Whether pdftotext is installed (tests that need it skip otherwise).
bool havePdfToText();

// The text of one page (counted from 1) as laid out by pdftotext -layout;
// empty when the page or the file cannot be read.
std::string pdfPageText(const std::string& pdf, int page);
