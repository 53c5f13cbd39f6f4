#pragma once
// A small XML document: a declaration element and a document element, each
// element with its text, attributes and children in order. Written without
// line breaks or indentation of its own. Every text and attribute value is
// escaped and written as well-formed UTF-8, whatever the caller put in.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/document.h"

class CArchive;

struct CXmlAttribute {
    std::string m_strName;
    std::string m_strValue;
};

class CXmlElement {
public:
    CXmlElement(std::string name, std::string text) : m_strName(std::move(name)), m_strText(std::move(text)) {}

    std::string m_strName;
    std::string m_strText;
    std::vector<CXmlAttribute> m_Attributes;
    std::vector<std::unique_ptr<CXmlElement>> m_Children;

    // Appends this element (and below it, recursively) to `out`.
    void Write(std::string& out) const;
    // Elements below this one, at all depths.
    int CountBelow() const;
};

class CXmlDocument : public CDocument {
public:
    CXmlDocument();
    ~CXmlDocument() override;

    // Replaces both roots: a declaration "?xml" and the document element
    // `name` with the attribute xmlns = `nameSpace`.
    void CreateRoot(const std::string& name, const std::string& nameSpace);
    void SetVersion(const std::string& version);
    void SetEncoding(const std::string& encoding);
    CXmlElement* DocumentElement() const { return m_pDocument.get(); }
    CXmlElement* AddElement(CXmlElement* parent, const std::string& name, const std::string& text = std::string());
    void AddAttribute(CXmlElement* element, const std::string& name, const std::string& value);
    // Elements below the document element, at all depths.
    int ElementCount() const;

    const std::string& DefaultExtension() const { return m_strDefaultExt; }

    // The whole file: the declaration, then the document element.
    std::string ToText() const;
    // Storing writes ToText(); loading is not offered.
    void Serialize(CArchive& ar) const;
    // Atomic save of the file; false (after the message) when it failed.
    bool Save(const std::string& path);

protected:
    std::string m_strDefaultExt = ".xml";

private:
    std::unique_ptr<CXmlElement> m_pDeclaration;
    std::unique_ptr<CXmlElement> m_pDocument;
};

// Appends `text` escaped for XML content (with `attribute`, for a value in
// double quotes): & < > (and ") become entities, malformed UTF-8 becomes
// U+FFFD, and control characters XML cannot hold are left out (tab and line
// ends stay).
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute = false);
std::string XmlEscaped(std::string_view text, bool attribute = false);
