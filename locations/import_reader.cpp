#include "locations/import_reader.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include "core/file_reason.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"

namespace {

// The most bytes a line of kMaxLineChars characters can take: four per
// character in UTF-8, a byte-order mark and the CR of a CR LF line end.
constexpr size_t kMaxLineBytes = CImportReader::kMaxLineChars * 4 + 4;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// True when the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes) {
    // nextCodePoint yielding 0xFFFD counts as malformed only when the bytes there are not the
    // encoding of U+FFFD itself, so a file containing a real replacement character still counts as
    // UTF-8.
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t start = pos;
        if (nextCodePoint(bytes, pos) == 0xFFFD && bytes.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

bool isBlankLine(const std::string& line) { return trimBlanks(line).empty(); }

bool isControlCharacter(char c) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are not counted, so the lead and continuation bytes of UTF-8 characters
    // never trip this.
    return b < 0x20 || b == 0x7F;
}

// The first control character among the pieces: its piece (from 0) and code.
bool findControlCharacter(const std::vector<std::string>& pieces, size_t& piece, int& code) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (char c : pieces[i]) {
            if (!isControlCharacter(c)) continue;
            piece = i;
            code = static_cast<unsigned char>(c);
            return true;
        }
    }
    return false;
}

void dropByteOrderMark(std::string& line) {
    // rfind with position 0 is a starts-with test; only a leading mark is removed.
    if (line.rfind(kByteOrderMark, 0) == 0) line.erase(0, kByteOrderMark.size());
}

// Why a file could not be opened, in a few words.
std::string openFailureReason(const std::string& path, int error) {
    // The directory test comes first because errno after opening a directory does not say that it
    // is one.
    if (directoryExists(path)) return "Sie ist ein Ordner.";
    return ProblemText(ProblemOfErrno(error));
}

}  // namespace

CImportReader::CImportReader(Prompt& prompt) : m_Prompt(prompt) {}
CImportReader::~CImportReader() = default;

void CImportReader::show(const std::string& text) const { m_Prompt.Message(text, MessageKind::Warning); }

void CImportReader::RegisterColumn(const std::string& name) { m_Columns.push_back({name, "NONE", -1}); }

const std::string& CImportReader::ValueColumnName() const {
    // A static empty string lets the method return a reference when no declared column matches.
    static const std::string none;
    for (const Column& c : m_Columns) {
        // m_nValueColumn counts from 1 and pos from 0, so column pos 2 matches value column 3.
        if (c.pos >= 0 && c.pos + 1 == m_nValueColumn) return c.name;
    }
    return none;
}

bool CImportReader::Open(const std::string& path) {
    // errno is cleared so that the value read after a failed open belongs to this open.
    errno = 0;
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    // An ifstream opened on a directory can report success, so directories are refused explicitly.
    if (!*in || directoryExists(path)) {
        const int error = errno;
        show(strFormat("Die Datei »%s« kann nicht gelesen werden. %s", baseName(path).c_str(),
                       openFailureReason(path, error).c_str()));
        return false;
    }
    return Start(std::move(in));
}

bool CImportReader::OpenText(const std::string& text) { return Start(std::make_unique<std::istringstream>(text)); }

bool CImportReader::Start(std::unique_ptr<std::istream> in) {
    m_pIn = std::move(in);
    m_nLineNumber = 0;
    m_bError = false;
    m_Pieces.clear();
    m_nValue = 0;
    m_nValueColumn = 0;
    // Scan must run before ReadHeader, which relies on m_nEnd; Scan leaves the stream rewound to
    // the start.
    Scan();
    return ReadHeader();
}

// One pass over the file before the header is read: whether it is UTF-8
// throughout, and where its last line that is not blank is. The pass stops at
// a line that is too long, since the reading ends there anyway.
void CImportReader::Scan() {
    m_bUtf8 = true;
    m_nEnd = 0;
    std::string line;
    long number = 0;
    for (;;) {
        const LineRead read = ReadRawLine(line);
        if (read == LineRead::End) break;
        ++number;
        // A too-long line is counted as the last line, so TakeLine reaches it and reports it
        // instead of stopping silently.
        if (read == LineRead::TooLong) {
            m_nEnd = number;
            break;
        }
        // Without this, a first line holding only the byte-order mark would count as not blank.
        if (number == 1) dropByteOrderMark(line);
        if (!isBlankLine(line)) m_nEnd = number;
        if (m_bUtf8 && !isUtf8(line)) m_bUtf8 = false;
    }
    // The end-of-file flag must be cleared first, or seekg would fail and the header read would
    // find nothing.
    m_pIn->clear();
    m_pIn->seekg(0);
}

CImportReader::LineRead CImportReader::ReadRawLine(std::string& line) {
    line.clear();
    std::streambuf* buffer = m_pIn->rdbuf();
    bool any = false;
    for (;;) {
        // Reading through the stream buffer one character at a time lets the cap apply before a
        // huge line is built in memory.
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A final line without a newline is still a Line; End means only that no byte was
            // left.
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        // With kMaxLineChars 511 the cap is 2048 bytes; on TooLong the rest of the line stays
        // unread, since reading ends there.
        if (line.size() >= kMaxLineBytes) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
    // The CR is stripped after the cap check, which is why the cap allows room for it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineRead::Line;
}

bool CImportReader::TakeLine(std::string& line) {
    const LineRead read = ReadRawLine(line);
    if (read == LineRead::End) return false;
    ++m_nLineNumber;
    if (read == LineRead::Line) {
        if (m_nLineNumber == 1) dropByteOrderMark(line);
        // The encoding is decided once for the whole file by Scan, never per line.
        if (!m_bUtf8) line = toUtf8(line, CodePage::Windows1252);
    }
    // The byte cap is coarse: 600 ASCII characters are 600 bytes and pass it, but utf8Length finds
    // 600 > 511 and the line is refused.
    if (read == LineRead::TooLong || utf8Length(line) > kMaxLineChars) {
        line.clear();
        show(strFormat("Die Zeile %ld ist länger als %zu Zeichen.", m_nLineNumber, kMaxLineChars));
        m_bError = true;
        return false;
    }
    return true;
}

std::vector<std::string> CImportReader::Split(const std::string& line, bool lastValueAfterDelimiter) const {
    std::vector<std::string> pieces;
    if (line.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(m_cDelimiter, start);
        if (end == std::string::npos) {
            // For "a;b;" the loop yields "a" and "b" and then stops with start equal to the size
            // 4, so the empty third value exists only when lastValueAfterDelimiter is set.
            if (start < line.size() || lastValueAfterDelimiter) pieces.emplace_back(trimBlanks(line.substr(start)));
            return pieces;
        }
        pieces.emplace_back(trimBlanks(line.substr(start, end - start)));
        start = end + 1;
    }
}

bool CImportReader::ReadHeader() {
    // Columns are reset so that opening a second file starts with no declarations.
    for (auto& c : m_Columns) {
        c.defaultValue = "NONE";
        c.pos = -1;
    }
    m_nDeclared = 0;
    // m_nEnd 0 means that every line, if any, is blank.
    if (m_nEnd == 0) {
        show("Die Datei ist leer: Zeile 1 mit dem Trennzeichen (z.B. DELIMITER=;) fehlt.");
        return false;
    }
    std::string line;
    if (!TakeLine(line)) return false;
    const size_t eq = line.find('=');
    const std::string name(trimBlanks(line.substr(0, eq)));
    // Without '=' the value is empty and the line is refused; substr with npos takes the whole
    // line as the name.
    const std::string value(eq == std::string::npos ? std::string_view() : trimBlanks(line.substr(eq + 1)));
    if (name != "DELIMITER" || value.size() != 1) {
        show(strFormat("In Zeile %d müssen Sie ein Zeichen zur Trennung der Parameter festlegen, z.B. DELIMITER=;",
                       1));
        return false;
    }
    m_cDelimiter = value[0];

    if (m_nEnd < 2) {
        show("Die Datei endet nach Zeile 1: In Zeile 2 fehlen die Parameter, die pro Ort folgen.");
        return false;
    }
    if (!TakeLine(line)) return false;
    if (isBlankLine(line)) {
        show("Die Zeile 2 ist leer: Dort müssen Sie die Parameter ankündigen, die pro Ort folgen.");
        return false;
    }
    const std::vector<std::string> pieces = Split(line, false);
    size_t piece = 0;
    int code = 0;
    if (findControlCharacter(pieces, piece, code)) {
        show(strFormat("In Zeile %ld, Spalte %d steht das Steuerzeichen %d, das in Ortsdaten nicht vorkommen darf.",
                       m_nLineNumber, static_cast<int>(piece) + 1, code));
        return false;
    }
    if (pieces.size() > m_Columns.size()) {
        show(strFormat("In Zeile %ld haben Sie %d Parameter definiert, obwohl pro Ort höchstens %d Parameter "
                       "vorgesehen sind.",
                       m_nLineNumber, static_cast<int>(pieces.size()), KnownColumns()));
        return false;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const size_t at = piece.find('=');
        std::string columnName = piece;
        std::string defaultValue = "NONE";
        // A piece starting with '=' keeps the whole piece as its name, which then matches no
        // column.
        if (at != std::string::npos && at > 0) {
            columnName = std::string(trimBlanks(piece.substr(0, at)));
            defaultValue = std::string(trimBlanks(piece.substr(at + 1)));
            // "COUNTRY=" with nothing after the sign behaves like a bare "COUNTRY".
            if (defaultValue.empty()) defaultValue = "NONE";
        }
        Column* column = nullptr;
        for (auto& c : m_Columns) {
            // If a name is registered twice, the last registration is the one matched.
            if (c.name == columnName) column = &c;
        }
        const int number = static_cast<int>(i) + 1;
        if (!column) {
            show(strFormat("In Zeile %ld haben Sie in der %d. Spalte den unbekannten Parameter »%s« angekündigt.",
                           m_nLineNumber, number, columnName.c_str()));
            return false;
        }
        // pos is -1 until this header declares the column, so pos >= 0 marks a second declaration.
        if (column->pos >= 0) {
            show(strFormat("In Zeile %ld haben Sie in der %d. Spalte den Parameter »%s« ein zweites Mal angekündigt.",
                           m_nLineNumber, number, columnName.c_str()));
            return false;
        }
        column->pos = static_cast<int>(i);
        column->defaultValue = defaultValue;
    }
    m_nDeclared = static_cast<int>(pieces.size());
    // This check comes after the declarations are parsed, so header errors are reported before the
    // missing data lines.
    if (m_nEnd < 3) {
        show("Die Datei enthält nur die Zeilen 1 und 2: Ab Zeile 3 folgen keine Orte.");
        return false;
    }
    return true;
}

bool CImportReader::CheckControlCharacters() {
    size_t piece = 0;
    int code = 0;
    if (!findControlCharacter(m_Pieces, piece, code)) return true;
    // Setting m_nValueColumn lets ValueColumnName name the column for the message.
    m_nValueColumn = static_cast<int>(piece) + 1;
    show(strFormat("In Zeile %ld, Spalte %d (%s) steht das Steuerzeichen %d, das in Ortsdaten nicht vorkommen darf.",
                   m_nLineNumber, m_nValueColumn, ValueColumnName().c_str(), code));
    return false;
}

bool CImportReader::NextLine(bool& error) {
    if (m_bError) {
        error = true;
        return false;
    }
    // Lines after m_nEnd are all blank, so stopping here ignores trailing blank lines without
    // reading them.
    if (m_nLineNumber >= m_nEnd) return false;
    std::string line;
    if (!TakeLine(line)) {
        // The file got shorter since it was opened, or the line is too long.
        if (m_bError) error = true;
        return false;
    }
    m_nValue = 0;
    m_nValueColumn = 0;
    // Setting m_bError makes every later NextLine return the error at once, without reading
    // another line.
    auto refuse = [&] {
        m_bError = true;
        error = true;
        return false;
    };
    if (isBlankLine(line)) {
        m_Pieces.clear();
        show(strFormat("Die Zeile %ld ist leer: Leere Zeilen sind nur am Ende der Datei erlaubt.", m_nLineNumber));
        return refuse();
    }
    m_Pieces = Split(line, true);
    if (static_cast<int>(m_Pieces.size()) != m_nDeclared) {
        show(strFormat("In Zeile %ld haben Sie %d Parameter definiert, aber in Zeile 2 haben Sie %d Parameter "
                       "angekündigt.",
                       m_nLineNumber, static_cast<int>(m_Pieces.size()), m_nDeclared));
        return refuse();
    }
    if (!CheckControlCharacters()) return refuse();
    return true;
}

bool CImportReader::NextValue(std::string& value) {
    m_nValueColumn = 0;
    // m_nValue walks m_Columns in registration order, advancing once per call and reset by
    // NextLine.
    if (m_nValue >= m_Columns.size()) {
        value = "NONE";
        return false;
    }
    const Column& c = m_Columns[m_nValue++];
    // An undeclared column has pos -1 and always yields "NONE".
    if (c.pos < 0 || c.pos >= static_cast<int>(m_Pieces.size())) {
        value = "NONE";
    } else {
        m_nValueColumn = c.pos + 1;
        // With "COUNTRY=ED" declared, an empty value in that column yields "ED".
        value = m_Pieces[c.pos].empty() ? c.defaultValue : m_Pieces[c.pos];
    }
    // A value written literally as NONE in the file also counts as no value.
    return value != "NONE";
}
