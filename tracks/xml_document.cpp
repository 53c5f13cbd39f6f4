/*
 * Builds XML text from a tree of elements. CXmlDocument owns two roots, a declaration and a
 * document element, and its Add calls attach children and attributes in call order. ToText writes
 * the declaration, then the document element recursively through CXmlElement::Write. Every
 * attribute value and element text passes through AppendXmlEscaped, which escapes markup
 * characters, drops control bytes and re-encodes non-ASCII text through nextCodePoint and
 * appendUtf8. Save streams ToText into an archive through StoreFile and clears the modified flag
 * only when that succeeds.
 */
#include "tracks/xml_document.h"

#include <cstring>

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/prompt.h"

namespace {

// Folds ASCII letters only, so "?XML" matches "?xml"; bytes from 0x80 up are compared as they are.
bool equalsNoCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Characters XML 1.0 allows: tab, line ends, and from U+0020 on, except the
// surrogates and U+FFFE/U+FFFF (nextCodePoint never yields surrogates).
bool allowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF);
}

}  // namespace

void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute) {
    size_t i = 0;
    while (i < text.size()) {
        // Runs of plain characters are copied as they are.
        size_t j = i;
        while (j < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[j]);
            // A quote ends the run only in attribute mode, so the '"' case below is reached only
            // for attributes; in element text it is copied unchanged.
            if (c >= 0x80 || c == '&' || c == '<' || c == '>' || (attribute && c == '"') ||
                (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
                break;
            ++j;
        }
        out.append(text.data() + i, j - i);
        i = j;
        if (i >= text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '&': out += "&amp;"; ++i; continue;
            case '<': out += "&lt;"; ++i; continue;
            case '>': out += "&gt;"; ++i; continue;
            case '"': out += "&quot;"; ++i; continue;
            default: break;
        }
        if (c < 0x80) {  // a control character XML cannot hold
            ++i;
            continue;
        }
        // Only bytes from 0x80 up get here, and i moves on through nextCodePoint alone; a decoded
        // character XML does not allow is dropped.
        const char32_t cp = nextCodePoint(text, i);
        if (allowedInXml(cp)) appendUtf8(out, cp);
    }
    // In an attribute, line ends and tabs would be folded into blanks by a
    // reader; as character references they survive.
    if (attribute && out.find_first_of("\t\n\r") != std::string::npos) {
        // The fold covers all of `out`, including text it held before the call; XmlEscaped gives
        // it a fresh string. "a\tb" becomes "a&#9;b".
        std::string folded;
        folded.reserve(out.size());
        for (char ch : out) {
            if (ch == '\t') folded += "&#9;";
            else if (ch == '\n') folded += "&#10;";
            else if (ch == '\r') folded += "&#13;";
            else folded += ch;
        }
        out = std::move(folded);
    }
}

std::string XmlEscaped(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    AppendXmlEscaped(out, text, attribute);
    return out;
}

void CXmlElement::Write(std::string& out) const {
    out += '<';
    out += m_strName;
    for (const CXmlAttribute& a : m_Attributes) {
        out += ' ';
        out += a.m_strName;
        out += "=\"";
        out += XmlEscaped(a.m_strValue, true);
        out += '"';
    }
    // The declaration closes with "?>" and gets no text, children or end tag, as in <?xml
    // version="..."?>.
    if (equalsNoCaseAscii(m_strName, "?xml")) {
        out += "?>";
        return;
    }
    out += '>';
    // Text wins over children: an element with text writes none of its children. An element with
    // neither gets a start and end tag pair, never a self-closing tag. Names are written
    // unescaped.
    if (!m_strText.empty()) {
        AppendXmlEscaped(out, m_strText);
    } else {
        for (const auto& child : m_Children) child->Write(out);
    }
    out += "</";
    out += m_strName;
    out += '>';
}

int CXmlElement::CountBelow() const {
    int n = 0;
    // Each child counts itself plus all below it: a root with two children, one of which has
    // three, gives 5.
    for (const auto& child : m_Children) n += 1 + child->CountBelow();
    return n;
}

CXmlDocument::CXmlDocument() = default;
CXmlDocument::~CXmlDocument() = default;

// Both roots are replaced, so earlier elements and attributes are gone. SetVersion and SetEncoding
// do nothing before this call, and their attributes appear in the order they are called.
void CXmlDocument::CreateRoot(const std::string& name, const std::string& nameSpace) {
    m_pDeclaration = std::make_unique<CXmlElement>("?xml", std::string());
    m_pDocument = std::make_unique<CXmlElement>(name, std::string());
    AddAttribute(m_pDocument.get(), "xmlns", nameSpace);
}

void CXmlDocument::SetVersion(const std::string& version) {
    if (m_pDeclaration) AddAttribute(m_pDeclaration.get(), "version", version);
}

void CXmlDocument::SetEncoding(const std::string& encoding) {
    if (m_pDeclaration) AddAttribute(m_pDeclaration.get(), "encoding", encoding);
}

CXmlElement* CXmlDocument::AddElement(CXmlElement* parent, const std::string& name, const std::string& text) {
    // A null parent gives null, and AddAttribute ignores a null element, so a chain of calls below
    // a missing element adds nothing.
    if (!parent) return nullptr;
    parent->m_Children.push_back(std::make_unique<CXmlElement>(name, text));
    return parent->m_Children.back().get();
}

void CXmlDocument::AddAttribute(CXmlElement* element, const std::string& name, const std::string& value) {
    if (element) element->m_Attributes.push_back(CXmlAttribute{name, value});
}

int CXmlDocument::ElementCount() const {
    return m_pDocument ? m_pDocument->CountBelow() : 0;
}

std::string CXmlDocument::ToText() const {
    std::string out;
    if (m_pDeclaration) m_pDeclaration->Write(out);
    if (m_pDocument) m_pDocument->Write(out);
    return out;
}

void CXmlDocument::Serialize(CArchive& ar) const {
    // Loading leaves the document as it is; when StoreFile fails, Save keeps the modified flag
    // set.
    if (!ar.IsStoring()) return;
    const std::string text = ToText();
    ar.WriteRaw(text.data(), text.size());
}

bool CXmlDocument::Save(const std::string& path) {
    if (!StoreFile(path, GetPrompt(), [this](CArchive& ar) { Serialize(ar); })) return false;
    SetModifiedFlag(false);
    return true;
}
