#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace dovalek {

// A small pull scanner for the large, plain XML parts of a workbook (sheets
// and shared strings), several times faster than QXmlStreamReader on them.
// It checks what the reader relies on: tags nest and match, attributes are
// quoted, entities are the predefined ones or character references. Element
// and attribute names lose their namespace prefix. DTDs are refused, so no
// entity is ever declared. An element with more attributes than any workbook
// writes is refused, so the scanner also serves as a cheap first pass over a
// part before QXmlStreamReader, whose duplicate check grows with their square.
// Errors throw AppException.
class FastXmlScanner {
public:
    static constexpr std::size_t maxAttributes = 256;

    enum class Token { StartElement, EndElement, Text, End };

    explicit FastXmlScanner(QByteArrayView xml, QString partName);

    Token next();

    // Local name of the element of the current start or end token.
    QByteArrayView name() const { return name_; }
    // Decoded value of an attribute of the current start element, by local
    // name; a null view when absent.
    QByteArrayView attribute(QByteArrayView localName);
    // Decoded UTF-8 text of the current text token.
    QByteArrayView text();

    // Skips to the end of the element whose start token is current.
    void skipElement();

    [[noreturn]] void fail(const QString& why) const;

private:
    struct Attribute {
        QByteArrayView name;
        QByteArrayView rawValue;
    };

    QByteArrayView decode(QByteArrayView raw, QByteArray& buffer) const;
    bool startsWith(const char* literal) const;
    void skipTo(const char* terminator, const char* what);

    const char* begin_;
    const char* pos_;
    const char* end_;
    QString partName_;
    QByteArrayView name_;
    QByteArrayView rawText_;
    std::vector<Attribute> attributes_;
    std::vector<QByteArrayView> stack_;
    QByteArray attributeBuffer_;
    QByteArray textBuffer_;
    bool pendingEnd_ = false;
    bool cdata_ = false;
    bool sawRoot_ = false;
};

} // namespace dovalek
