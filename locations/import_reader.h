#pragma once
// Reader of delimited text files of locations, as spreadsheets export them:
//
//   line 1   DELIMITER=;                   one delimiter character
//   line 2   NAME;IDENT;COUNTRY=ED;...      column names, optionally =default
//   line 3+  one location per line, one value per declared column
//
// Values are trimmed; an empty value takes its column's default, and "NONE"
// stands for no value. A line ending in the delimiter has an empty last
// value. Blank lines at the end of the file are ignored; a blank line in
// between ends the reading with an error. Lines longer than 511 characters
// are refused, and so is a control character inside a value. The file may be
// Windows-1252 or UTF-8 text.
//
// The file is read line by line through a bounded buffer, so an oversized
// line is refused without being held in memory. Columns are counted from 1 in
// every message.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class Prompt;

class CImportReader {
public:
    static constexpr size_t kMaxLineChars = 511;

    // What is wrong with a line or the header is shown through `prompt`.
    explicit CImportReader(Prompt& prompt);
    ~CImportReader();
    CImportReader(const CImportReader&) = delete;
    CImportReader& operator=(const CImportReader&) = delete;

    // Registers a known column (default "NONE", not declared yet). Values are
    // handed out in registration order.
    void RegisterColumn(const std::string& name);
    int KnownColumns() const { return static_cast<int>(m_Columns.size()); }

    // Opens the file and checks lines 1 and 2, showing what is wrong: a file
    // that cannot be read, is empty, ends before line 2 or holds no line
    // after the header is refused with a message that says so.
    bool Open(const std::string& path);
    // The same for text already in memory (UTF-8).
    bool OpenText(const std::string& text);

    // Reads the next data line. True when it holds one value per declared
    // column. False at the end of the file, or with `error` set when the
    // line is refused (a message says why); after an error no further line
    // is read.
    bool NextLine(bool& error);
    // The number of the line last read (1 = the delimiter line).
    long LineNumber() const { return m_nLineNumber; }
    // The number of lines up to the last one that is not blank: where
    // LineNumber ends when every line is read.
    long LineCount() const { return m_nEnd; }
    // The value of the next known column of the current line; false when it
    // is "NONE" (no value).
    bool NextValue(std::string& value);
    // Where the value last handed out by NextValue stands in the line,
    // counted from 1 (0 for an undeclared column), and its column name.
    int ValueColumn() const { return m_nValueColumn; }
    const std::string& ValueColumnName() const;

private:
    struct Column {
        std::string name;
        std::string defaultValue = "NONE";
        int pos = -1;
    };
    enum class LineRead { Line, TooLong, End };

    bool Start(std::unique_ptr<std::istream> in);
    void Scan();
    LineRead ReadRawLine(std::string& line);
    bool ReadHeader();
    bool TakeLine(std::string& line);
    std::vector<std::string> Split(const std::string& line, bool lastValueAfterDelimiter) const;
    bool CheckControlCharacters();

    void show(const std::string& text) const;

    Prompt& m_Prompt;
    std::vector<Column> m_Columns;
    std::unique_ptr<std::istream> m_pIn;
    bool m_bUtf8 = true;
    long m_nEnd = 0;  // lines after this one are blank
    long m_nLineNumber = 0;
    char m_cDelimiter = ';';
    int m_nDeclared = 0;
    bool m_bError = false;
    std::vector<std::string> m_Pieces;
    size_t m_nValue = 0;
    int m_nValueColumn = 0;
};
