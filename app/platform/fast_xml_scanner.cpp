/*
 * Splits XML bytes into start, end and text tokens in one forward pass, without copying names or
 * raw values. Each call of next() moves a cursor past one token and leaves its name, attributes or
 * raw text as views into the caller's bytes, which must therefore outlive the scanner. Entities
 * are decoded only when attribute() or text() asks for them. A stack of open elements checks the
 * nesting, and every error leaves through fail(), which throws.
 */
#include "app/platform/fast_xml_scanner.h"

#include "app/utils/app_exception.h"

#include <cstring>
#include <utility>

namespace dovalek {

namespace {

constexpr std::size_t maxDepth = 256;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// "x:row" gives "row"; a name without a colon comes back whole.
QByteArrayView localName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// Code points are split into six-bit groups below a lead byte: U+20AC becomes E2 82 AC. The caller
// has already refused surrogates and values above 0x10FFFF.
void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Only the cursor moves past the mark, so the positions in error messages still count its three
// bytes.
FastXmlScanner::FastXmlScanner(QByteArrayView xml, QString partName)
    : begin_(xml.data())
    , pos_(xml.data())
    , end_(xml.data() + xml.size())
    , partName_(std::move(partName))
{
    // A byte order mark may precede the declaration.
    if (xml.startsWith("\xEF\xBB\xBF"))
        pos_ += 3;
}

// Never returns, and the callers rely on that: they use their pointers straight after a failed
// check. The three-argument arg() fills all places at once, so a "%1" inside the part name or the
// reason is left as it is.
void FastXmlScanner::fail(const QString& why) const
{
    throw AppException(QStringLiteral("Het Excel-bestand is beschadigd: XML-fout in %1: %2 (positie %3)")
                           .arg(partName_, why, QString::number(pos_ - begin_)));
}

bool FastXmlScanner::startsWith(const char* literal) const
{
    const std::size_t n = std::strlen(literal);
    return static_cast<std::size_t>(end_ - pos_) >= n && std::memcmp(pos_, literal, n) == 0;
}

// Leaves the cursor just behind the terminator. memchr jumps to each candidate first byte, and the
// length test keeps memcmp inside the input. On failure the cursor has not moved, so the error
// points at where the search began.
void FastXmlScanner::skipTo(const char* terminator, const char* what)
{
    const std::size_t n = std::strlen(terminator);
    const char* found = nullptr;
    for (const char* p = pos_; p + n <= end_; ++p) {
        p = static_cast<const char*>(std::memchr(p, terminator[0], static_cast<std::size_t>(end_ - p)));
        if (!p || p + n > end_)
            break;
        if (std::memcmp(p, terminator, n) == 0) {
            found = p;
            break;
        }
    }
    if (!found)
        fail(QStringLiteral("%1 niet afgesloten").arg(QLatin1String(what)));
    pos_ = found + n;
}

FastXmlScanner::Token FastXmlScanner::next()
{
    // An element written as <c/> was reported as a start by the previous call; its end is made up
    // here, so callers see the same pair of tokens as for <c></c>.
    if (pendingEnd_) {
        pendingEnd_ = false;
        name_ = localName(stack_.back());
        stack_.pop_back();
        return Token::EndElement;
    }
    for (;;) {
        // The cursor stays at the end, so further calls return End again.
        if (pos_ >= end_) {
            if (!stack_.empty())
                fail(QStringLiteral("onverwacht einde van het document"));
            if (!sawRoot_)
                fail(QStringLiteral("geen hoofdelement"));
            return Token::End;
        }
        if (*pos_ != '<') {
            const char* lt = static_cast<const char*>(std::memchr(pos_, '<', static_cast<std::size_t>(end_ - pos_)));
            const char* stop = lt ? lt : end_;
            const QByteArrayView run(pos_, stop - pos_);
            pos_ = stop;
            // Between the top-level constructs only white space may stand; inside an element white
            // space is reported as text like any other.
            if (stack_.empty()) {
                for (const char c : run) {
                    if (!isSpace(c))
                        fail(QStringLiteral("tekst buiten het hoofdelement"));
                }
                continue;
            }
            // A comment, instruction or CDATA section splits the text around it: "a<!-- -->b"
            // arrives as two Text tokens, which the caller has to join.
            rawText_ = run;
            textBuffer_.clear();
            cdata_ = false;
            return Token::Text;
        }
        if (startsWith("<?")) {
            skipTo("?>", "verwerkingsinstructie");
            continue;
        }
        if (startsWith("<!--")) {
            skipTo("-->", "commentaar");
            continue;
        }
        if (startsWith("<![CDATA[")) {
            if (stack_.empty())
                fail(QStringLiteral("CDATA buiten het hoofdelement"));
            pos_ += 9;
            const char* start = pos_;
            skipTo("]]>", "CDATA");
            rawText_ = QByteArrayView(start, pos_ - 3 - start);
            cdata_ = true;
            return Token::Text;
        }
        // Must come after the comment and CDATA tests, which also begin with "<!".
        if (startsWith("<!"))
            fail(QStringLiteral("DTD niet toegestaan"));

        if (startsWith("</")) {
            pos_ += 2;
            const char* start = pos_;
            while (pos_ < end_ && *pos_ != '>' && !isSpace(*pos_))
                ++pos_;
            const QByteArrayView qualified(start, pos_ - start);
            while (pos_ < end_ && isSpace(*pos_))
                ++pos_;
            if (pos_ >= end_ || *pos_ != '>')
                fail(QStringLiteral("eindtag niet afgesloten"));
            ++pos_;
            // The stack holds names with their prefix, so </b> does not close <x:b>.
            if (stack_.empty() || stack_.back() != qualified)
                fail(QStringLiteral("eindtag </%1> past niet").arg(QString::fromUtf8(qualified)));
            stack_.pop_back();
            name_ = localName(qualified);
            return Token::EndElement;
        }

        // A start tag.
        ++pos_;
        const char* start = pos_;
        while (pos_ < end_ && *pos_ != '>' && *pos_ != '/' && !isSpace(*pos_))
            ++pos_;
        const QByteArrayView qualified(start, pos_ - start);
        if (qualified.isEmpty())
            fail(QStringLiteral("lege elementnaam"));
        if (stack_.empty() && sawRoot_)
            fail(QStringLiteral("meer dan één hoofdelement"));
        // Attributes belong to the latest start tag; the vector keeps its capacity, which saves an
        // allocation per element.
        attributes_.clear();
        for (;;) {
            while (pos_ < end_ && isSpace(*pos_))
                ++pos_;
            if (pos_ >= end_)
                fail(QStringLiteral("starttag niet afgesloten"));
            if (*pos_ == '>') {
                ++pos_;
                break;
            }
            if (*pos_ == '/') {
                if (pos_ + 1 >= end_ || pos_[1] != '>')
                    fail(QStringLiteral("starttag niet afgesloten"));
                pos_ += 2;
                pendingEnd_ = true;
                break;
            }
            const char* attrStart = pos_;
            while (pos_ < end_ && *pos_ != '=' && !isSpace(*pos_) && *pos_ != '>' && *pos_ != '/')
                ++pos_;
            const QByteArrayView attrName(attrStart, pos_ - attrStart);
            while (pos_ < end_ && isSpace(*pos_))
                ++pos_;
            if (attrName.isEmpty() || pos_ >= end_ || *pos_ != '=')
                fail(QStringLiteral("attribuut zonder waarde"));
            ++pos_;
            while (pos_ < end_ && isSpace(*pos_))
                ++pos_;
            if (pos_ >= end_ || (*pos_ != '"' && *pos_ != '\''))
                fail(QStringLiteral("attribuutwaarde zonder aanhalingstekens"));
            const char quote = *pos_++;
            const char* valueStart = pos_;
            const char* close = static_cast<const char*>(
                std::memchr(pos_, quote, static_cast<std::size_t>(end_ - pos_)));
            if (!close)
                fail(QStringLiteral("attribuutwaarde niet afgesloten"));
            const QByteArrayView value(valueStart, close - valueStart);
            if (value.contains('<'))
                fail(QStringLiteral("'<' in attribuutwaarde"));
            pos_ = close + 1;
            if (attributes_.size() >= maxAttributes)
                fail(QStringLiteral("een element met meer dan %1 attributen").arg(maxAttributes));
            attributes_.push_back({localName(attrName), value});
        }
        // The 257th nested element is refused. An empty element is pushed too, as its pending end
        // pops it again.
        if (stack_.size() >= maxDepth)
            fail(QStringLiteral("te diep geneste elementen"));
        stack_.push_back(qualified);
        sawRoot_ = true;
        name_ = localName(qualified);
        return Token::StartElement;
    }
}

// The first match wins. A decoded value lives in one shared buffer, so copy it before asking for
// another attribute. An attribute written as "" gives an empty view that is not null, unlike an
// absent one.
QByteArrayView FastXmlScanner::attribute(QByteArrayView name)
{
    for (const Attribute& a : attributes_) {
        if (a.name == name)
            return decode(a.rawValue, attributeBuffer_);
    }
    return {};
}

QByteArrayView FastXmlScanner::text()
{
    // Entities are not recognised inside CDATA: "&amp;" there stays five characters.
    if (cdata_)
        return rawText_;
    return decode(rawText_, textBuffer_);
}

// Stops with the element's own end token consumed. With two elements open, a child raises the
// stack to three and back to two; only the end that brings it to one ends the loop.
void FastXmlScanner::skipElement()
{
    const std::size_t depth = stack_.size();
    if (pendingEnd_) {
        next();
        return;
    }
    while (stack_.size() >= depth) {
        if (next() == Token::End)
            return;
    }
}

QByteArrayView FastXmlScanner::decode(QByteArrayView raw, QByteArray& buffer) const
{
    // The common case returns the input itself, without a copy.
    if (!raw.contains('&') && !raw.contains('\r'))
        return raw;
    buffer.clear();
    // No reference is shorter than what it stands for, so the result fits in the reserved size.
    buffer.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Only a literal CR is changed; one written as &#13; is kept.
        if (c == '\r') {
            // Line ends are normalised as XML prescribes: CR LF and CR become LF.
            buffer += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&') {
            buffer += c;
            continue;
        }
        const qsizetype semicolon = raw.indexOf(';', i);
        // The longest reference without leading zeros, &#1114111;, has its semicolon 9 bytes after
        // the ampersand.
        if (semicolon < 0 || semicolon - i > 12)
            fail(QStringLiteral("ongeldige entiteit"));
        const QByteArrayView entity = raw.sliced(i + 1, semicolon - i - 1);
        if (entity == "lt") {
            buffer += '<';
        } else if (entity == "gt") {
            buffer += '>';
        } else if (entity == "amp") {
            buffer += '&';
        } else if (entity == "quot") {
            buffer += '"';
        } else if (entity == "apos") {
            buffer += '\'';
        } else if (entity.startsWith('#')) {
            bool ok = false;
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            // "#x41" is read as hexadecimal 41 and "#65" as decimal 65; both give "A".
            const uint cp = entity.sliced(hex ? 2 : 1).toByteArray().toUInt(&ok, hex ? 16 : 10);
            if (!ok || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                fail(QStringLiteral("ongeldige tekenverwijzing"));
            appendUtf8(buffer, static_cast<char32_t>(cp));
        } else {
            fail(QStringLiteral("onbekende entiteit &%1;").arg(QString::fromUtf8(entity)));
        }
        // The loop's own step then moves past the semicolon.
        i = semicolon;
    }
    return buffer;
}

} // namespace dovalek
