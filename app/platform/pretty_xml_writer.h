#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace dovalek {

// A byte-exact, indented XML writer for the documents other programs and
// later versions must read back: declaration, then one element per line with
// two spaces per level, a leaf element on one line, no final line break.
//
// Every text is trimmed at both ends; inside, it is kept as it is, line breaks
// included, so that a reader gets the same text back. Characters that XML 1.0
// cannot carry in any form (NUL, most C0 controls, lone surrogates, U+FFFE and
// U+FFFF) are left out, so the document always parses.
class PrettyXmlWriter {
public:
    using Attribute = std::pair<QString, QString>;

    PrettyXmlWriter();

    // An element that will hold child elements; closed by endElement().
    void startElement(const QString& name);
    void endElement();
    // An element holding only text: <name>text</name>, or <name></name> when
    // the trimmed text is empty.
    void textElement(const QString& name, const QString& text, const std::vector<Attribute>& attributes = {});
    // <name/>
    void emptyElement(const QString& name);

    // The document as UTF-8 without byte-order mark. Closes open elements.
    QByteArray finish();

    // Whether writing `text` leaves characters out (see above).
    static bool losesCharacters(const QString& text);
    static QString escapeText(const QString& text);
    static QString escapeAttribute(const QString& value);

private:
    void openLine_();
    void writeStartTag_(const QString& name, const std::vector<Attribute>& attributes);

    QString out_;
    struct Open {
        QString name;
        bool hasChildren = false;
    };
    std::vector<Open> open_;
};

} // namespace dovalek
