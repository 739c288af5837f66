#include "app/exchange/inspection_xml_reader.h"

#include "app/models/classification.h"
#include "app/platform/xml_reader_problem.h"
#include "app/utils/app_exception.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <utility>

namespace dovalek {

namespace {

// A pull parser over one document that counts what it has seen and refuses
// hostile constructs at the first token that shows them. The document's UTF-8
// bytes reach the reader a piece at a time, strictly decoded, so that neither
// the whole document as text nor the reader's own copy of it is ever held.
//
// A long plain text inside an element (no references, no CR, no character the
// reader would refuse) does not go through the reader at all, which would
// hold it twice more: it is kept here and the reader gets an empty comment in
// its place, with the text's line breaks so that line numbers stay right.
// Comments are counted on both sides, so a stand-in is known by its number.
class Parser {
public:
    explicit Parser(const std::function<QByteArray()>& source)
        : source_(source)
    {
        // No DTD is ever accepted, so no entity can be declared; the limit is a
        // second line of defence should that ever change.
        reader_.setEntityExpansionLimit(1024);
    }

    // Moves to the root element; a document without one fails.
    void enterRoot()
    {
        while (next() != QXmlStreamReader::StartElement) {
        }
    }

    // Reads to the end of the document, so that trailing damage still fails
    // before anything is stored, and then takes what the source still holds,
    // so that its own checks (a package's sizes and CRC) run too.
    void finishDocument()
    {
        while (next() != QXmlStreamReader::EndDocument) {
        }
        while (!exhausted_ && !source_().isEmpty()) {
        }
        exhausted_ = true;
    }

    // Moves to the next child element of the element whose content is being
    // read; false at that element's end tag. Text between children is passed over.
    bool nextChild()
    {
        const int parentDepth = depth_;
        for (;;) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement && depth_ < parentDepth)
                return false;
        }
    }

    QStringView name() const { return reader_.name(); }
    QString attribute(const QString& name) const { return reader_.attributes().value(name).toString(); }

    // Passes over the current element with everything inside it.
    void skip()
    {
        const int own = depth_;
        while (depth_ >= own)
            next();
    }

    // The concatenated text of every text and character-data node inside the
    // current element, trimmed; the reader stands after its end tag.
    QString text()
    {
        const int own = depth_;
        QString result;
        while (depth_ >= own) {
            if (next() != QXmlStreamReader::Characters)
                continue;
            if (keptText_ && result.isEmpty())
                result = std::move(*keptText_); // a long text is handed on, not copied
            else
                result += keptText_ ? QStringView(*keptText_) : reader_.text();
        }
        return std::move(result).trimmed(); // in place: a long text is not copied again
    }

private:
    enum class Lex { Content, MarkupStart, Tag, TagQuote, Comment, CData, Pi, Off };

    struct KeptText {
        int comment; // the number of the comment that stands in for it
        QString text;
    };

    // Hands the reader the next piece; false when the document is used up.
    // Text handed over goes in as UTF-16, so the reader keeps to UTF-8
    // whatever the document's declaration says.
    bool feed()
    {
        if (exhausted_)
            return false;
        const QByteArray bytes = source_();
        QString out;
        if (bytes.isEmpty()) {
            exhausted_ = true;
            out = std::exchange(run_, QString());
        } else {
            // Stateful: a character split between two pieces is joined.
            const QString piece = decoder_(bytes);
            // Strict: a byte sequence that is not UTF-8 fails instead of turning
            // into replacement characters that would then be stored for good.
            if (decoder_.hasError())
                fail(QStringLiteral("Het XML-bestand is geen geldige UTF-8-tekst"));
            lex(piece, out);
        }
        if (!out.isEmpty())
            reader_.addData(out);
        return !exhausted_ || !out.isEmpty();
    }

    // Follows the markup just far enough to know where element content is,
    // and moves the reader's input for this piece into `out`.
    void lex(QStringView piece, QString& out)
    {
        qsizetype markupStart = 0;
        qsizetype i = 0;
        const qsizetype n = piece.size();
        while (i < n) {
            if (lex_ == Lex::Content) {
                qsizetype lt = piece.indexOf(u'<', i);
                const qsizetype stop = lt < 0 ? n : lt;
                addToRun(piece.sliced(i, stop - i), out);
                if (lt < 0)
                    return;
                endRun(out);
                lex_ = Lex::MarkupStart;
                prefix_ = QStringLiteral("<");
                markupStart = lt;
                i = lt + 1;
                continue;
            }
            const QChar c = piece[i];
            step(c);
            ++i;
            if (lex_ == Lex::Content)
                out += piece.sliced(markupStart, i - markupStart);
        }
        if (lex_ != Lex::Content)
            out += piece.sliced(markupStart, n - markupStart);
    }

    // One character of markup.
    void step(QChar c)
    {
        const bool closes = c == u'>';
        switch (lex_) {
        case Lex::MarkupStart:
            prefix_ += c;
            if (prefix_.size() == 2 && c == u'?') {
                lex_ = Lex::Pi;
            } else if (prefix_.size() == 2 && c != u'!') {
                endTag_ = c == u'/';
                lastInTag_ = QChar();
                attributes_ = 0;
                lex_ = Lex::Tag;
                if (!endTag_)
                    step(c);
            } else if (prefix_ == QLatin1String("<!--")) {
                ++lexComments_;
                lex_ = Lex::Comment;
            } else if (prefix_ == QLatin1String("<![CDATA[")) {
                lex_ = Lex::CData;
            } else if (!QStringView(u"<!--").startsWith(prefix_) && !QStringView(u"<![CDATA[").startsWith(prefix_)) {
                // A DTD, refused anyway: nothing after it is taken past the reader.
                lex_ = Lex::Off;
            }
            older_ = last_ = QChar();
            return;
        case Lex::Tag:
            if (c == u'"' || c == u'\'') {
                quote_ = c;
                lex_ = Lex::TagQuote;
            } else if (c == u'=' && ++attributes_ > InspectionXmlReader::maxAttributes) {
                // Refused before the reader sees the tag: its duplicate check
                // grows with the square of the attributes.
                fail(QStringLiteral("Het XML-bestand bevat een element met te veel attributen (meer dan %1)")
                         .arg(InspectionXmlReader::maxAttributes));
            } else if (closes) {
                if (endTag_)
                    lexDepth_ = std::max(0, lexDepth_ - 1);
                else if (lastInTag_ != u'/')
                    ++lexDepth_;
                lex_ = Lex::Content;
            } else if (!c.isSpace()) {
                lastInTag_ = c;
            }
            return;
        case Lex::TagQuote:
            if (c == quote_) {
                lastInTag_ = c;
                lex_ = Lex::Tag;
            }
            return;
        case Lex::Comment:
            if (closes && older_ == u'-' && last_ == u'-')
                lex_ = Lex::Content;
            break;
        case Lex::CData:
            if (closes && older_ == u']' && last_ == u']')
                lex_ = Lex::Content;
            break;
        case Lex::Pi:
            if (closes && last_ == u'?')
                lex_ = Lex::Content;
            break;
        case Lex::Content:
        case Lex::Off: return;
        }
        older_ = std::exchange(last_, c);
    }

    // Text of element content; held back while it may still become a long
    // plain text, otherwise passed on.
    void addToRun(QStringView text, QString& out)
    {
        if (text.isEmpty())
            return;
        for (qsizetype k = 0; k < text.size() && runPlain_; ++k) {
            const char16_t c = text[k].unicode();
            if (c == u'&' || c == u'\r' || (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF)
                runPlain_ = false;
            else if (c == u'>' && runOlder_ == u']' && runLast_ == u']')
                runPlain_ = false;
            else if (c != u' ' && c != u'\t' && c != u'\n')
                runBlank_ = false;
            else if (c == u'\n')
                ++runLines_;
            runOlder_ = std::exchange(runLast_, c);
        }
        if (!runPlain_ || lexDepth_ == 0 || lex_ == Lex::Off) {
            out += std::exchange(run_, QString());
            out += text;
            runPlain_ = false;
            return;
        }
        run_ += text;
    }

    void endRun(QString& out)
    {
        if (runPlain_ && !runBlank_ && run_.size() >= kLongText && lexDepth_ > 0 && lex_ != Lex::Off) {
            out += QLatin1String("<!--") + QString(runLines_, u'\n') + QLatin1String("-->");
            kept_.push_back({++lexComments_, std::exchange(run_, QString())});
        } else {
            out += std::exchange(run_, QString());
        }
        runPlain_ = true;
        runBlank_ = true;
        runLines_ = 0;
        runOlder_ = runLast_ = 0;
    }

    QXmlStreamReader::TokenType next()
    {
        if (std::exchange(keptText_, nullptr))
            current_ = QString(); // a kept text that was passed over

        auto token = reader_.readNext();
        while (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
            token = reader_.readNext();
        if (reader_.hasError())
            fail(QStringLiteral("Het XML-bestand is ongeldig (regel %1, kolom %2): %3")
                     .arg(reader_.lineNumber())
                     .arg(reader_.columnNumber())
                     .arg(xmlReaderProblem(reader_)));
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("Het XML-bestand bevat een DTD of entiteiten; zulke bestanden worden "
                                "niet ingelezen"));
        case QXmlStreamReader::StartElement:
            if (++depth_ > InspectionXmlReader::maxDepth)
                fail(QStringLiteral("Het XML-bestand is te diep genest (meer dan %1 niveaus)")
                         .arg(InspectionXmlReader::maxDepth));
            if (++elements_ > InspectionXmlReader::maxElements)
                fail(QStringLiteral("Het XML-bestand bevat te veel elementen (meer dan %1)")
                         .arg(InspectionXmlReader::maxElements));
            break;
        case QXmlStreamReader::EndElement: --depth_; break;
        case QXmlStreamReader::Comment:
            ++readerComments_;
            if (!kept_.empty() && kept_.front().comment == readerComments_) {
                // Both sides count the same comments; a stand-in holds nothing but line breaks.
                for (const QChar c : reader_.text()) {
                    if (c != u'\n')
                        fail(QStringLiteral(
                                 "Het XML-bestand is ongeldig (regel %1): commentaar op een onverwachte plaats")
                                 .arg(reader_.lineNumber()));
                }
                current_ = std::move(kept_.front().text);
                kept_.pop_front();
                keptText_ = &current_;
                return QXmlStreamReader::Characters;
            }
            break;
        case QXmlStreamReader::EndDocument:
            if (elements_ == 0)
                fail(QStringLiteral("Het XML-bestand heeft geen hoofdelement"));
            break;
        case QXmlStreamReader::Invalid:
            // Only past the end of the document; never loop there.
            fail(QStringLiteral("Het XML-bestand is onvolledig"));
        default: break;
        }
        return token;
    }

    [[noreturn]] static void fail(const QString& message) { throw AppException(message); }

    // Texts from this length on are kept past the reader; below it the reader's
    // copies cost little.
    static constexpr qsizetype kLongText = 1 << 16;

    const std::function<QByteArray()>& source_;
    bool exhausted_ = false;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QXmlStreamReader reader_;
    int depth_ = 0;
    int elements_ = 0;

    Lex lex_ = Lex::Content;
    QString prefix_;
    QChar older_;
    QChar last_;
    QChar quote_;
    QChar lastInTag_;
    bool endTag_ = false;
    int attributes_ = 0; // of the tag being lexed
    int lexDepth_ = 0;
    int lexComments_ = 0;
    QString run_;
    bool runPlain_ = true;
    bool runBlank_ = true;
    qsizetype runLines_ = 0;
    char16_t runOlder_ = 0;
    char16_t runLast_ = 0;

    int readerComments_ = 0;
    std::deque<KeptText> kept_;
    QString current_;
    QString* keptText_ = nullptr;
};

using Fields = std::map<QString, QString>;

// The texts of the first child element of each wanted name; the others are passed over.
Fields readFields(Parser& p, std::initializer_list<const char*> wanted)
{
    Fields fields;
    while (p.nextChild()) {
        const QString name = p.name().toString();
        bool take = false;
        for (const char* w : wanted)
            take = take || name == QLatin1String(w);
        if (take && !fields.contains(name))
            fields.emplace(name, p.text());
        else
            p.skip();
    }
    return fields;
}

QString value(const Fields& fields, const char* name)
{
    const auto it = fields.find(QString::fromLatin1(name));
    return it == fields.end() ? QString() : it->second;
}

// Children of the current element dispatched by name: the first of each
// handled name goes to its handler, every other child is passed over.
void readChildren(Parser& p, const std::map<QString, std::function<void()>>& handlers)
{
    std::vector<QString> seen;
    while (p.nextChild()) {
        const auto it = handlers.find(p.name().toString());
        if (it == handlers.end() || std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
            p.skip();
            continue;
        }
        seen.push_back(it->first);
        it->second();
    }
}

// Every child of the current element with the record's name, read by `read`.
void readRecords(Parser& p, const char* recordName, int& records, const std::function<void()>& read)
{
    while (p.nextChild()) {
        if (p.name() != QLatin1String(recordName)) {
            p.skip();
            continue;
        }
        if (++records > InspectionXmlReader::maxRecords)
            throw AppException(QStringLiteral("Het XML-bestand bevat te veel onderdelen (meer dan %1)")
                                   .arg(InspectionXmlReader::maxRecords));
        read();
    }
}

OrderedStringMap readChecklist(Parser& p)
{
    OrderedStringMap map;
    while (p.nextChild()) {
        if (p.name() != QLatin1String("item")) {
            p.skip();
            continue;
        }
        const QString line = p.attribute(QStringLiteral("name"));
        if (!map.contains(line) && map.size() >= std::size_t(InspectionXmlReader::maxChecklistLines))
            throw AppException(QStringLiteral("Een checklist in het XML-bestand heeft te veel regels (meer dan %1)")
                                   .arg(InspectionXmlReader::maxChecklistLines));
        map.set(line, p.text());
    }
    return map;
}

Switchboard readSwitchboard(Parser& p)
{
    Switchboard s;
    // Nothing that the document lacks is filled in from a new switchboard's defaults.
    s.system.clear();
    s.protection.clear();
    s.protectionClass.clear();
    s.visualInspection = {};
    s.measurements = {};
    std::map<QString, QString> texts;
    const auto field = [&](const char* name) {
        return std::pair<QString, std::function<void()>>(
            QString::fromLatin1(name), [&p, &texts, name] { texts[QString::fromLatin1(name)] = p.text(); });
    };
    readChildren(p, {
                        field("name"),
                        field("location"),
                        field("system"),
                        field("short_circuit_current"),
                        field("protection"),
                        field("protection_class"),
                        field("cable_cross_section"),
                        field("cable_length"),
                        field("main_switch_current"),
                        field("main_switch_poles"),
                        {QStringLiteral("visual_inspection"), [&] { s.visualInspection = readChecklist(p); }},
                        {QStringLiteral("measurements"), [&] { s.measurements = readChecklist(p); }},
                    });
    const auto text = [&](const char* name) { return texts[QString::fromLatin1(name)]; };
    s.name = text("name");
    s.location = text("location");
    s.system = text("system");
    s.protection = text("protection");
    s.protectionClass = text("protection_class");
    s.shortCircuitCurrent = InspectionXmlReader::wholeNumber(text("short_circuit_current"));
    s.cableCrossSection = InspectionXmlReader::wholeNumber(text("cable_cross_section"));
    s.cableLength = InspectionXmlReader::wholeNumber(text("cable_length"));
    s.mainSwitchCurrent = InspectionXmlReader::wholeNumber(text("main_switch_current"));
    s.mainSwitchPoles = InspectionXmlReader::wholeNumber(text("main_switch_poles"));
    return s;
}

SolarInstallation readSolarInstallation(Parser& p)
{
    const Fields f = readFields(
        p, {"location", "panel_sublocation", "panel_count", "inverter_count", "watt_peak", "construction_type"});
    SolarInstallation s;
    s.location = value(f, "location");
    s.panelSublocation = value(f, "panel_sublocation");
    s.constructionType = value(f, "construction_type");
    s.panelCount = InspectionXmlReader::wholeNumber(value(f, "panel_count"));
    s.inverterCount = InspectionXmlReader::wholeNumber(value(f, "inverter_count"));
    s.wattPeak = InspectionXmlReader::wholeNumber(value(f, "watt_peak"));
    return s;
}

Defect readDefect(Parser& p)
{
    const Fields f = readFields(p, {"location", "classification", "description"});
    Defect d;
    d.location = value(f, "location");
    d.description = value(f, "description");
    const QString classification = value(f, "classification");
    d.classification = classification.isEmpty() ? Classification::standard() : classification;
    return d;
}

} // namespace

std::optional<std::int64_t> InspectionXmlReader::wholeNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype start = (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

InspectionXmlReader::Content InspectionXmlReader::read(QByteArrayView document)
{
    qsizetype position = 0;
    return read([&] {
        // Pieces borrow the caller's bytes; nothing is copied.
        const qsizetype n = std::min<qsizetype>(1 << 20, document.size() - position);
        const QByteArray piece = QByteArray::fromRawData(document.data() + position, n);
        position += n;
        return piece;
    });
}

InspectionXmlReader::Content InspectionXmlReader::read(const std::function<QByteArray()>& nextPiece)
{
    Parser p(nextPiece);
    Content content;
    int records = 0;
    p.enterRoot();
    const QString root = p.name().toString();
    readChildren(
        p,
        {
            {QStringLiteral("title_page"),
             [&] {
                 const Fields f = readFields(p, {"title", "inspection_date", "identification_code", "project_number"});
                 content.titlePage = TitleTexts{value(f, "title"), value(f, "inspection_date"),
                                                value(f, "identification_code"), value(f, "project_number")};
             }},
            {QStringLiteral("general_data"),
             [&] {
                 GeneralData g;
                 readChildren(p,
                              {
                                  {QStringLiteral("client"),
                                   [&] {
                                       const Fields f = readFields(p, {"company", "address", "postal_city", "contact"});
                                       g.clientCompany = value(f, "company");
                                       g.clientAddress = value(f, "address");
                                       g.clientPostalCity = value(f, "postal_city");
                                       g.clientContact = value(f, "contact");
                                   }},
                                  {QStringLiteral("inspection_address"),
                                   [&] {
                                       const Fields f = readFields(p, {"name", "street", "postal_city", "contact"});
                                       g.inspectionAddressName = value(f, "name");
                                       g.inspectionAddressStreet = value(f, "street");
                                       g.inspectionAddressPostalCity = value(f, "postal_city");
                                       g.inspectionAddressContact = value(f, "contact");
                                   }},
                                  {QStringLiteral("inspector"),
                                   [&] {
                                       const Fields f = readFields(p, {"company", "address", "postal_city", "phone",
                                                                       "email", "contact", "inspectors"});
                                       g.inspectorCompany = value(f, "company");
                                       g.inspectorAddress = value(f, "address");
                                       g.inspectorPostalCity = value(f, "postal_city");
                                       g.inspectorPhone = value(f, "phone");
                                       g.inspectorEmail = value(f, "email");
                                       g.inspectorContact = value(f, "contact");
                                       g.inspectors = value(f, "inspectors");
                                   }},
                              });
                 content.generalData = g;
             }},
            {QStringLiteral("inspection_details"),
             [&] {
                 InspectionDetail d;
                 readChildren(p, {
                                     {QStringLiteral("scope"),
                                      [&] {
                                          const Fields f = readFields(
                                              p, {"description", "not_inspected_parts", "not_inspected_reason"});
                                          d.scopeDescription = value(f, "description");
                                          d.notInspectedParts = value(f, "not_inspected_parts");
                                          d.notInspectedReason = value(f, "not_inspected_reason");
                                      }},
                                     {QStringLiteral("basis"),
                                      [&] {
                                          const Fields f = readFields(
                                              p, {"inspection_reason", "performed_according_to", "tested_against"});
                                          d.inspectionReason = value(f, "inspection_reason");
                                          d.performedAccordingTo = value(f, "performed_according_to");
                                          d.testedAgainst = value(f, "tested_against");
                                      }},
                                 });
                 content.inspectionDetail = d;
             }},
            {QStringLiteral("switchboards"),
             [&] {
                 readRecords(p, "switchboard", records, [&] { content.switchboards.push_back(readSwitchboard(p)); });
             }},
            {QStringLiteral("solar_installations"),
             [&] {
                 readRecords(p, "solar_installation", records,
                             [&] { content.solarInstallations.push_back(readSolarInstallation(p)); });
             }},
            {QStringLiteral("defects"),
             [&] { readRecords(p, "defect", records, [&] { content.defects.push_back(readDefect(p)); }); }},
        });
    p.finishDocument();
    // Another program's XML would otherwise come in as an empty inspection. The
    // root's name alone decides nothing: a document with any section is taken.
    const bool anySection = content.titlePage || content.generalData || content.inspectionDetail
                            || !content.switchboards.empty() || !content.solarInstallations.empty()
                            || !content.defects.empty();
    if (root != QLatin1String("inspection") && !anySection)
        throw AppException(QStringLiteral("Het XML-bestand bevat geen inspectie (hoofdelement \"%1\")").arg(root));
    return content;
}

} // namespace dovalek
