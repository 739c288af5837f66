/*
 * Builds an indented XML document in one growing string. The stack of open elements supplies the
 * indentation, the names for the end tags and, through a flag on each entry, the choice between a
 * self-closing tag and a separate end tag. Text and attribute values first lose the characters XML
 * cannot hold and are then escaped for their place; element and attribute names are written as
 * given. finish() closes what is still open and encodes the result.
 */
#include "app/platform/pretty_xml_writer.h"

namespace dovalek {

namespace {

// Characters that XML 1.0 allows at all (its Char production), for one UTF-16 unit
// outside a surrogate pair.
bool isXmlChar(char16_t u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
}

// Allowed, but written as a reference so that they stay visible and survive
// editors that strip them.
bool isWrittenAsReference(char16_t u)
{
    return (u >= 0x7F && u <= 0x84) || (u >= 0x86 && u <= 0x9F);
}

void appendReference(QString& out, char16_t u)
{
    // For example, U+009F becomes "&#x9F;".
    out += QStringLiteral("&#x") + QString::number(u, 16).toUpper() + QLatin1Char(';');
}

// The text without the characters that no XML 1.0 document can hold.
QString withoutForbidden(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A valid pair is copied whole and the index moves past its second half. A lone half fits
        // neither branch and is dropped.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            out += c;
        }
    }
    return out;
}

enum class Context { Text, Attribute };

QString escape(const QString& clean, Context context)
{
    QString out;
    out.reserve(clean.size() + clean.size() / 8);
    const qsizetype n = clean.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = clean[i].unicode();
        switch (u) {
        // `continue` moves on to the next character of the loop, so these three are handled alike
        // in both contexts.
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'\r':
            // A raw carriage return would become a line feed in any reader.
            out += QLatin1String("&#xD;");
            continue;
        default: break;
        }
        if (context == Context::Text) {
            // XML forbids "]]>" in text, so only a ">" that ends this sequence is escaped: "a>b"
            // stays as it is, "]]>" becomes "]]&gt;".
            if (u == u'>' && i >= 2 && clean[i - 1] == u']' && clean[i - 2] == u']')
                out += QLatin1String("&gt;");
            else if (isWrittenAsReference(u))
                appendReference(out, u);
            else
                out += QChar(u);
        } else {
            if (u == u'"')
                out += QLatin1String("&quot;");
            else if (u == u'\n' || u == u'\t' || isWrittenAsReference(u))
                // Attribute values are normalised by readers; references keep them.
                appendReference(out, u);
            else
                out += QChar(u);
        }
    }
    return out;
}

} // namespace

PrettyXmlWriter::PrettyXmlWriter()
    : out_(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
{
}

bool PrettyXmlWriter::losesCharacters(const QString& text)
{
    // Cleaning only ever removes characters, so an equal size means nothing was lost. Trimming is
    // not counted as a loss.
    return withoutForbidden(text).size() != text.size();
}

QString PrettyXmlWriter::escapeText(const QString& text)
{
    // The order matters: a forbidden character at the end would shield the spaces before it from
    // trimming, and a carriage return already escaped to "&#xD;" would no longer be trimmed.
    return escape(withoutForbidden(text).trimmed(), Context::Text);
}

QString PrettyXmlWriter::escapeAttribute(const QString& value)
{
    return escape(withoutForbidden(value), Context::Attribute);
}

void PrettyXmlWriter::openLine_()
{
    // Tells the parent that it has content, so that endElement() does not turn its start tag into
    // a self-closing one.
    if (!open_.empty())
        open_.back().hasChildren = true;
    out_ += QLatin1Char('\n');
    out_ += QString(open_.size() * 2, QLatin1Char(' '));
}

void PrettyXmlWriter::writeStartTag_(const QString& name, const std::vector<Attribute>& attributes)
{
    out_ += QLatin1Char('<') + name;
    for (const Attribute& a : attributes)
        out_ += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + escapeAttribute(a.second) + QLatin1Char('"');
}

void PrettyXmlWriter::startElement(const QString& name)
{
    openLine_();
    writeStartTag_(name, {});
    out_ += QLatin1Char('>');
    // Pushed after openLine_(), so an element's own line is indented by its ancestors only: the
    // root by 0 spaces, its child by 2.
    open_.push_back({name, false});
}

void PrettyXmlWriter::endElement()
{
    // A call with nothing open is ignored.
    if (open_.empty())
        return;
    // A copy, because pop_back() destroys the entry while its name is still needed.
    const Open element = open_.back();
    open_.pop_back();
    // Without children, the last character written is still the ">" of the start tag, so "<a>"
    // becomes "<a/>".
    if (!element.hasChildren) {
        // Nothing was written inside: the start tag becomes a self-closing one.
        out_.chop(1);
        out_ += QStringLiteral("/>");
        return;
    }
    // The element is already off the stack here, so the end tag lines up with its start tag.
    out_ += QLatin1Char('\n');
    out_ += QString(open_.size() * 2, QLatin1Char(' '));
    out_ += QStringLiteral("</") + element.name + QLatin1Char('>');
}

void PrettyXmlWriter::textElement(const QString& name, const QString& text, const std::vector<Attribute>& attributes)
{
    // A leaf is never pushed onto the stack, so it must not be followed by an endElement() of its
    // own; that would close the parent.
    openLine_();
    writeStartTag_(name, attributes);
    out_ += QLatin1Char('>') + escapeText(text) + QStringLiteral("</") + name + QLatin1Char('>');
}

void PrettyXmlWriter::emptyElement(const QString& name)
{
    openLine_();
    out_ += QLatin1Char('<') + name + QStringLiteral("/>");
}

QByteArray PrettyXmlWriter::finish()
{
    // Each call takes one entry off the stack, so the loop ends, and a second finish() returns the
    // same bytes.
    while (!open_.empty())
        endElement();
    return out_.toUtf8();
}

} // namespace dovalek
