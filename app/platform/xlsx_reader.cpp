/*
 * Turns the bytes of an .xlsx file into sheets of typed cells. Once the archive is open, a
 * WorkbookParser finds the workbook part through the relationships, then reads the sheet list, the
 * styles, the shared strings and last the sheets. That order matters, because cells refer to
 * styles and shared strings by index and need the workbook's date system. Small parts go through
 * QXmlStreamReader after a scanner pass, shared strings and sheets through FastXmlScanner alone.
 * Inflated and held bytes are totalled along the way, and passing either limit ends the reading
 * with an AppException.
 */
#include "app/platform/xlsx_reader.h"

#include "app/platform/fast_xml_scanner.h"
#include "app/platform/file_reading.h"
#include "app/platform/xml_reader_problem.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"
#include "app/utils/text_characters.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace dovalek {

namespace {

// What a number format makes of a serial number; None leaves it a plain number.
enum class DateStyle : std::uint8_t { None, Date, DateTime, Time };

[[noreturn]] void damaged(const QString& why)
{
    throw AppException(QStringLiteral("Het Excel-bestand is beschadigd: %1").arg(why));
}

// The kind of value a number format shows: a date, a time, both, or none.
DateStyle classifyFormatCode(const QString& code)
{
    // Collects only the characters that act as format codes, in lower case, and looks for date and
    // time letters in them afterwards. Literal text has to go first: in 0 "days" the quoted d and
    // y would otherwise turn a plain number into a date.
    QString plain;
    plain.reserve(code.size());
    bool inQuotes = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (inQuotes) {
            if (ch == QLatin1Char('"'))
                inQuotes = false;
            continue;
        }
        if (ch == QLatin1Char('"')) {
            inQuotes = true;
        } else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            ++i; // escaped or padding character
        } else if (ch == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            // An unclosed bracket ends the scan, and what was collected so far decides.
            if (end < 0)
                break;
            // An elapsed [mm] is recorded as s, since a lone m would count as a month below: [mm]
            // gives Time, [Red]0 gives None.
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time; anything else is a colour or locale.
            if (!inner.isEmpty()
                && inner.count(QLatin1Char('h')) + inner.count(QLatin1Char('m')) + inner.count(QLatin1Char('s'))
                       == inner.size())
                plain += QLatin1Char(inner[0] == QLatin1Char('m') ? 's' : inner[0].toLatin1());
            i = end;
        } else if (ch == QLatin1Char(';')) {
            break; // the first section decides
        } else {
            plain += ch.toLower();
        }
    }
    plain.remove(QStringLiteral("general"));
    const bool hasTime = plain.contains(QLatin1Char('h')) || plain.contains(QLatin1Char('s'))
                         || plain.contains(QStringLiteral("am/pm")) || plain.contains(QStringLiteral("a/p"));
    // The letter m is ambiguous: next to a time letter it means minutes, otherwise a month. "h:mm"
    // gives Time, "mmm yy" gives Date and "d/m/yyyy h:mm" gives DateTime.
    const bool hasDate = plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'))
                         || (!hasTime && plain.contains(QLatin1Char('m')));
    if (hasDate && hasTime)
        return DateStyle::DateTime;
    if (hasDate)
        return DateStyle::Date;
    if (hasTime)
        return DateStyle::Time;
    return DateStyle::None;
}

// Serves the format ids that the styles part does not define itself. Id 14 gives Date, 20 gives
// Time and 22 gives DateTime; an id outside the ranges stays a plain number.
DateStyle classifyBuiltInFormat(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return DateStyle::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return DateStyle::Time;
    if (id == 22)
        return DateStyle::DateTime;
    return DateStyle::None;
}

// "_xHHHH_" stands for the character HHHH; "_x005F_" escapes a literal "_".
QString decodeEscapes(QString text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The bound i + 6 < n keeps the closing underscore inside the text. "_x000D_" becomes one
        // carriage return and takes seven characters: six are skipped here and one by the loop.
        if (text[i] == QLatin1Char('_') && i + 6 < n && text[i + 1] == QLatin1Char('x')
            && text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            // If the four characters are not hexadecimal, the underscore is copied below as
            // ordinary text and the scan goes on with the next character.
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Parses "B12" into a zero-based column and row.
bool parseCellReference(QByteArrayView ref, int& column, int& row)
{
    qsizetype i = 0;
    int col = 0;
    // At most three letters are read, and & ~0x20 folds lower case into upper case. The letters
    // count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, which is the zero-based column 27.
    while (i < ref.size() && i < 3 && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        const char c = static_cast<char>(ref[i] & ~0x20);
        col = col * 26 + (c - 'A' + 1);
        ++i;
    }
    // Refuses a reference without letters, one without digits, and a column past XFD, the 16384th.
    if (i == 0 || i == ref.size() || col > 16384)
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        // The test inside the loop stops a long run of digits before r can overflow; the exact
        // range is checked after it.
        if (ref[i] < '0' || ref[i] > '9' || r > 1048576)
            return false;
        r = r * 10 + (ref[i] - '0');
    }
    if (r < 1 || r > 1048576)
        return false;
    // Both results are written only once the whole reference is valid, so a refusal leaves the
    // caller's values alone.
    column = col - 1;
    row = static_cast<int>(r - 1);
    return true;
}

// Accepts an optional minus sign and 1 to 18 digits. Any 18 digits fit in a qint64, so
// numberCell() can read such a number exactly; a longer one is read as a double.
bool isPlainInteger(QByteArrayView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    if (i == text.size() || text.size() - i > 18)
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// Turns a relationship target into a part name without a leading slash. A target that starts with
// "/" counts from the root of the archive, any other from the folder of the source part:
// "worksheets/sheet1.xml" in xl/workbook.xml gives "xl/worksheets/sheet1.xml".
QString resolveTarget(const QString& sourcePart, const QString& target)
{
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    QString path;
    if (t.startsWith(QLatin1Char('/'))) {
        path = t.mid(1);
    } else {
        const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
        path = (slash >= 0 ? sourcePart.left(slash + 1) : QString()) + t;
    }
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // A ".." at the root is dropped, so a name cannot climb out of the archive:
            // "../../a.xml" in xl/workbook.xml gives "a.xml".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

QString relsPathOf(const QString& part)
{
    // xl/workbook.xml gives "xl/_rels/workbook.xml.rels". Without a slash lastIndexOf() is -1, so
    // the folder is empty and the whole name is used.
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship {
    QString type; // the last segment of the type URI, e.g. "worksheet"
    QString target; // resolved part name
};

// Reads one workbook in one parse() call. It keeps references to the archive and the limits, so
// both must outlive it. Totals, styles and strings pile up in its members, so a second parse()
// would start from the leftovers of the first.
class WorkbookParser {
public:
    WorkbookParser(const ZipArchive& zip, const XlsxReader::Limits& limits)
        : zip_(zip)
        , limits_(limits)
    {
        // Part names are matched without regard to case. When several entries share a lower-case
        // name the first one counts, and directories are left out.
        for (const ZipArchive::Entry& entry : zip_.entries()) {
            if (!entry.isDirectory && !partIndex_.contains(entry.name.toLower()))
                partIndex_.insert(entry.name.toLower(), entry.index);
        }
    }

    XlsxWorkbook parse()
    {
        // The customary name serves unless the root relationships point to an officeDocument part
        // that exists.
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        if (hasPart(QStringLiteral("_rels/.rels"))) {
            for (const Relationship& rel : readRelationships(QStringLiteral("_rels/.rels"), QString())) {
                if (rel.type == QLatin1String("officeDocument") && hasPart(rel.target)) {
                    workbookPart = rel.target;
                    break;
                }
            }
        }
        if (!hasPart(workbookPart))
            throw AppException(XlsxReader::notAWorkbookMessage());

        const QHash<QString, Relationship> rels = hasPart(relsPathOf(workbookPart))
                                                      ? readRelationships(relsPathOf(workbookPart), workbookPart)
                                                      : QHash<QString, Relationship>();
        QString sharedStringsPart;
        QString stylesPart;
        for (const Relationship& rel : rels) {
            if (rel.type == QLatin1String("sharedStrings"))
                sharedStringsPart = rel.target;
            else if (rel.type == QLatin1String("styles"))
                stylesPart = rel.target;
        }
        // The customary part names serve when no relationship names a part of that type.
        if (sharedStringsPart.isEmpty() && hasPart(QStringLiteral("xl/sharedStrings.xml")))
            sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
        if (stylesPart.isEmpty() && hasPart(QStringLiteral("xl/styles.xml")))
            stylesPart = QStringLiteral("xl/styles.xml");

        struct SheetRef {
            QString name;
            QString relId;
        };
        std::vector<SheetRef> sheetRefs;
        {
            // The XML and its reader live only in this block, so their memory is free again before
            // the other parts are read.
            const QByteArray xml = readListPart(workbookPart, limits_.maxListPartSize);
            QXmlStreamReader reader(xml);
            while (next(reader, workbookPart)) {
                if (!reader.isStartElement())
                    continue;
                const auto name = reader.name();
                if (name == u"workbookPr") {
                    // This flag moves day zero of the serial numbers to 1 January 1904;
                    // numberCell() uses it for each date.
                    const QStringView v = reader.attributes().value(QStringLiteral("date1904"));
                    date1904_ = v == u"1" || v == u"true";
                } else if (name == u"sheet") {
                    SheetRef ref;
                    // The link to the sheet's part is the id attribute that has a namespace.
                    // Asking for the namespace rather than the usual "r:" prefix matters because a
                    // file may choose its prefixes freely. A name that is too long is cut, not
                    // refused.
                    for (const QXmlStreamAttribute& a : reader.attributes()) {
                        if (a.name() == u"name" && a.namespaceUri().isEmpty())
                            ref.name = leftCharacters(a.value(), limits_.maxSheetNameLength).toString();
                        else if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                            ref.relId = a.value().toString();
                    }
                    hold(XlsxReaderLimits::heldTextBytes(ref.name.size()));
                    sheetRefs.push_back(std::move(ref));
                    // Checked after each sheet, so the list grows at most one past the limit.
                    if (static_cast<int>(sheetRefs.size()) > limits_.maxSheets)
                        damaged(QStringLiteral("te veel werkbladen"));
                }
            }
        }
        if (sheetRefs.empty())
            throw AppException(QStringLiteral("Het Excel-bestand bevat geen werkbladen"));

        // Both parts may be absent. Without styles the numbers stay plain numbers; without shared
        // strings a cell that refers to one is refused.
        if (!stylesPart.isEmpty() && hasPart(stylesPart))
            readStyles(stylesPart);
        if (!sharedStringsPart.isEmpty() && hasPart(sharedStringsPart))
            readSharedStrings(sharedStringsPart);

        XlsxWorkbook workbook;
        workbook.sheets.reserve(sheetRefs.size());
        for (const SheetRef& ref : sheetRefs) {
            XlsxWorkbook::Sheet sheet;
            sheet.name = ref.name;
            // An unknown relationship id, or a worksheet part that is not in the archive, refuses
            // the whole workbook. A relationship of another type keeps its sheet in the list,
            // without rows, so the order of the sheets is preserved.
            const auto rel = rels.constFind(ref.relId);
            // Chart sheets and dialog sheets hold no cells: they stay empty.
            if (rel != rels.constEnd() && rel->type == QLatin1String("worksheet")) {
                if (!hasPart(rel->target))
                    damaged(QStringLiteral("werkblad \"%1\" ontbreekt").arg(ref.name));
                readSheet(rel->target, sheet);
            } else if (rel == rels.constEnd()) {
                damaged(QStringLiteral("werkblad \"%1\" ontbreekt").arg(ref.name));
            }
            workbook.sheets.push_back(std::move(sheet));
        }
        return workbook;
    }

private:
    bool hasPart(const QString& name) const { return partIndex_.contains(name.toLower()); }

    // Inflates one part within its cap and what is left of the workbook's
    // total, however often the part is named.
    QByteArray readPart(const QString& name, qint64 cap)
    {
        // The name must have passed hasPart() first, since value() gives 0, the position of the
        // first entry, for an unknown one.
        const quint64 index = partIndex_.value(name.toLower());
        const qint64 left = limits_.maxTotalInflated - inflated_;
        QByteArray bytes;
        try {
            // The read gets the smaller of the part's cap and the rest of the total: with 10 MB
            // left and a cap of 50 MB it may inflate 10 MB. The max() turns a negative rest into
            // 0.
            bytes = zip_.read(zip_.entries()[index], std::min(cap, std::max<qint64>(left, 0)));
        } catch (const AppException&) {
            // If the rest of the total was the tighter bound, the failure is reported as the whole
            // workbook being too large; otherwise the archive's own exception passes on.
            if (left < cap)
                tooMuchInflated();
            throw;
        }
        inflated_ += bytes.size();
        return bytes;
    }

    [[noreturn]] void tooMuchInflated() const
    {
        // Adding 2^20 - 1 before the shift rounds up to whole megabytes, so a limit of 1.5 MB is
        // shown as 2.
        throw AppException(
            QStringLiteral("Het Excel-bestand is te groot: de onderdelen pakken samen uit tot meer dan %1 MB")
                .arg((limits_.maxTotalInflated + (1 << 20) - 1) >> 20));
    }

    // A part read by QXmlStreamReader: small, and first passed over by the
    // scanner, which refuses what would make the reader's checks run away.
    QByteArray readListPart(const QString& name, qint64 cap)
    {
        QByteArray xml = readPart(name, cap);
        FastXmlScanner scanner(xml, name);
        while (scanner.next() != FastXmlScanner::Token::End) {
        }
        return xml;
    }

    // Counts bytes about to be held by the workbook; past the budget the
    // workbook is refused.
    void hold(qint64 bytes)
    {
        heldBytes_ += bytes;
        if (heldBytes_ > limits_.maxHeldBytes)
            tooMuchHeld();
    }

    // The same for what one sheet adds, naming the sheet. A well-formed
    // workbook past the budget is too large, not damaged.
    void holdForSheet(qint64 bytes, const QString& sheetName)
    {
        // Compares with the room that is left instead of adding first, so the sum cannot overflow
        // and a refused charge leaves heldBytes_ unchanged.
        if (bytes > limits_.maxHeldBytes - heldBytes_)
            throw AppException(
                QStringLiteral("Het Excel-bestand is te groot: met werkblad \"%1\" bevat het meer dan %2 MB aan cellen "
                               "en teksten")
                    .arg(sheetName, QString::number((limits_.maxHeldBytes + (1 << 20) - 1) >> 20)));
        heldBytes_ += bytes;
    }

    [[noreturn]] void tooMuchHeld() const
    {
        throw AppException(
            QStringLiteral("Het Excel-bestand is te groot: het bevat meer dan %1 MB aan cellen en teksten")
                .arg((limits_.maxHeldBytes + (1 << 20) - 1) >> 20));
    }

    // Advances to the next token; false at the end. DTDs are refused, so no
    // entity declaration can ever be expanded.
    static bool next(QXmlStreamReader& reader, const QString& part)
    {
        if (reader.atEnd())
            return false;
        reader.readNext();
        // Tested before the error state, so that a DTD is reported as a DTD.
        if (reader.tokenType() == QXmlStreamReader::DTD)
            damaged(QStringLiteral("%1 bevat een DTD").arg(part));
        if (reader.hasError())
            damaged(QStringLiteral("XML-fout in %1: %2 (regel %3)")
                        .arg(part, xmlReaderProblem(reader), QString::number(reader.lineNumber())));
        // The end-of-document token already gives false here, so the loops of the callers never
        // see it.
        return !reader.atEnd();
    }

    // Maps each relationship id to its type and resolved target. An id that occurs twice keeps its
    // last entry.
    QHash<QString, Relationship> readRelationships(const QString& relsPart, const QString& sourcePart)
    {
        QHash<QString, Relationship> result;
        const QByteArray xml = readListPart(relsPart, limits_.maxListPartSize);
        QXmlStreamReader reader(xml);
        while (next(reader, relsPart)) {
            if (!reader.isStartElement() || reader.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes a = reader.attributes();
            // An external target lies outside the archive. Its id stays unknown, so a sheet that
            // points to one counts as missing.
            if (a.value(QStringLiteral("TargetMode")) == u"External")
                continue;
            const QString type = a.value(QStringLiteral("Type")).toString();
            Relationship rel;
            // Only the part after the last slash is kept, because the transitional and strict
            // variants of the format use different URI roots for the same type. A type without a
            // slash is kept whole.
            rel.type = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
            rel.target = resolveTarget(sourcePart, a.value(QStringLiteral("Target")).toString());
            result.insert(a.value(QStringLiteral("Id")).toString(), rel);
        }
        return result;
    }

    // Fills xfStyles_ so that the style number of a cell is an index into it. An xf outside
    // cellXfs, such as one in cellStyleXfs, is passed over: storing it would shift the indexes
    // after it.
    void readStyles(const QString& part)
    {
        QHash<int, DateStyle> customFormats;
        const QByteArray xml = readListPart(part, limits_.maxStylesPartSize);
        QXmlStreamReader reader(xml);
        bool inCellXfs = false;
        while (next(reader, part)) {
            if (reader.isEndElement() && reader.name() == u"cellXfs") {
                inCellXfs = false;
                continue;
            }
            if (!reader.isStartElement())
                continue;
            const auto name = reader.name();
            if (name == u"numFmt") {
                const QXmlStreamAttributes a = reader.attributes();
                customFormats.insert(a.value(QStringLiteral("numFmtId")).toInt(),
                                     classifyFormatCode(a.value(QStringLiteral("formatCode")).toString()));
            } else if (name == u"cellXfs") {
                inCellXfs = true;
            } else if (name == u"xf" && inCellXfs) {
                const int id = reader.attributes().value(QStringLiteral("numFmtId")).toInt();
                // A format defined in the file goes before the built-in meaning of the same id.
                // This relies on the number formats standing ahead of cellXfs, as the schema
                // orders them.
                const auto custom = customFormats.constFind(id);
                hold(sizeof(DateStyle));
                xfStyles_.push_back(custom != customFormats.constEnd() ? *custom : classifyBuiltInFormat(id));
            }
        }
    }

    // A text's UTF-8 while it is gathered: a character takes at most four
    // bytes, so more than that many is past the limit whatever it holds.
    void checkTextBytes(qsizetype bytes) const
    {
        // With a limit of 100 characters the gathered text may reach 400 bytes.
        if (bytes > 4 * limits_.maxStringLength)
            tooLongText();
    }

    // Characters counted as the user counts them, so an emoji is one.
    void checkTextLength(QStringView text) const
    {
        // A text never has more characters than UTF-16 units, so the slower count is needed only
        // when the units exceed the limit.
        if (text.size() > limits_.maxStringLength && characterCount(text) > limits_.maxStringLength)
            tooLongText();
    }

    [[noreturn]] void tooLongText() const
    {
        damaged(QStringLiteral("tekst langer dan %1 tekens").arg(limits_.maxStringLength));
    }

    // The text of an <si> or <is> element whose start is current: plain or
    // rich text runs; phonetic runs (<rPh>) and run properties are left out.
    QString readRichText(FastXmlScanner& scanner) const
    {
        QByteArray text;
        // Counts the open elements, starting with the <si> or <is> itself, so the loop ends at its
        // end tag. <t> and <r> raise it; an element passed to skipElement() is consumed whole and
        // does not.
        int depth = 1;
        bool inText = false;
        while (depth > 0) {
            switch (scanner.next()) {
            case FastXmlScanner::Token::StartElement:
                if (scanner.name() == "t") {
                    inText = true;
                    ++depth;
                } else if (scanner.name() == "r") {
                    ++depth;
                } else {
                    scanner.skipElement();
                }
                break;
            case FastXmlScanner::Token::EndElement:
                // Any end tag switches text off until the next <t>, which keeps the white space
                // between runs out of the result.
                inText = false;
                --depth;
                break;
            case FastXmlScanner::Token::Text:
                if (inText) {
                    text += scanner.text();
                    checkTextBytes(text.size());
                }
                break;
            // The part ended before the element was closed, so the text gathered so far is
            // dropped.
            case FastXmlScanner::Token::End: return {};
            }
        }
        QString decoded = QString::fromUtf8(text);
        // Measured before the escapes are decoded, so "_x000D_" counts as seven characters here
        // and not as one.
        checkTextLength(decoded);
        return decodeEscapes(std::move(decoded));
    }

    // The position of an <si> is the index by which cells refer to it, so an empty one is stored
    // too; leaving it out would shift the texts behind it.
    void readSharedStrings(const QString& part)
    {
        const QByteArray xml = readPart(part, limits_.maxPartSize);
        FastXmlScanner scanner(xml, part);
        for (;;) {
            const FastXmlScanner::Token token = scanner.next();
            if (token == FastXmlScanner::Token::End)
                break;
            if (token == FastXmlScanner::Token::StartElement && scanner.name() == "si") {
                QString text = readRichText(scanner);
                hold(XlsxReaderLimits::heldTextBytes(text.size()));
                sharedStrings_.push_back(std::move(text));
            }
        }
    }

    // Turns the text of a numeric cell into an integer, a double or, under a date style, a date, a
    // time or a moment. Blank text gives an empty cell. A text that cannot be read to its last
    // character is refused; the row comes in zero-based and is reported one higher.
    XlsxCell numberCell(QByteArrayView raw, DateStyle style, int row, const QString& sheetName) const
    {
        const QByteArrayView text = raw.trimmed();
        if (text.isEmpty())
            return {};
        const char* first = text.data();
        const char* last = text.data() + text.size();
        // std::from_chars() does not take a leading plus, so it is stepped over: "+5" is read as
        // 5.
        if (*first == '+')
            ++first;
        const bool integral = isPlainInteger(QByteArrayView(first, last - first));
        // Whole numbers avoid the double, which is exact only up to 2^53: 9007199254740993 keeps
        // its last digit this way.
        if (integral && style == DateStyle::None) {
            qint64 value = 0;
            const auto result = std::from_chars(first, last, value);
            if (result.ec == std::errc() && result.ptr == last)
                return XlsxCell::integer(value);
        }
        double value = 0;
        const auto parsed = std::from_chars(first, last, value);
        // std::from_chars() would also take words such as "inf" and "nan", hence the test on the
        // first letter.
        if (parsed.ec != std::errc() || parsed.ptr != last
            || (first != last && (*first == 'i' || *first == 'n' || *first == 'I' || *first == 'N')))
            damaged(QStringLiteral("ongeldig getal in rij %1 van werkblad \"%2\"")
                        .arg(QString::number(row + 1), sheetName));
        // Under a date style, a negative serial or one above the upper bound is no date and stays
        // a number: -1 gives the integer -1.
        if (style == DateStyle::None || !std::isfinite(value) || value < 0 || value > 2958466.0) {
            qint64 whole = 0;
            if (integral && std::from_chars(first, last, whole).ec == std::errc())
                return XlsxCell::integer(whole);
            return XlsxCell::number(value);
        }
        // Rounding to whole milliseconds comes before the split, so a fraction just short of a
        // full day carries into the next day and msOfDay stays below 86400000. Serial 45356.5
        // gives day 45356 and 43200000 ms, which is noon on 5 March 2024.
        const qint64 totalMs = std::llround(value * 86'400'000.0);
        qint64 days = totalMs / 86'400'000;
        const qint64 msOfDay = totalMs % 86'400'000;
        QDate base;
        // In the 1900 system serial 1 is 1 January 1900, so the base is 31 December 1899. From 60
        // on the base lies one day earlier to make up for the extra day: 59 gives 28 February, 60
        // gives the same date, and 61 gives 1 March 1900.
        if (date1904_) {
            base = QDate(1904, 1, 1);
        } else if (days < 60) {
            // Serial 60 is the 29 February 1900 that never was.
            base = QDate(1899, 12, 31);
        } else {
            base = QDate(1899, 12, 30);
        }
        const QDate date = base.addDays(days);
        const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msOfDay));
        // Date drops the part of the day and Time drops the days, so 1.25 under a time style gives
        // 06:00.
        switch (style) {
        case DateStyle::Date: return XlsxCell::date(date);
        case DateStyle::Time: return XlsxCell::time(time);
        default: return XlsxCell::dateTime(QDateTime(date, time, QTimeZone::utc()));
        }
    }

    // Walks the sheet once as a stream. rowIndex and columnIndex hold the current position: an r
    // attribute sets it, and a row or cell without one follows the last. For each <c> the raw text
    // is collected up to its end tag, then converted by the cell's type, and addCell() stores the
    // result. All rows share the budget in heldBytes_ with the sheets read before.
    void readSheet(const QString& part, XlsxWorkbook::Sheet& sheet)
    {
        const QByteArray xml = readPart(part, limits_.maxPartSize);
        FastXmlScanner scanner(xml, part);
        enum class CellType { Number, Shared, Inline, Formula, Error, Boolean, Date };
        CellType type = CellType::Number;
        auto& rows = sheet.rows;
        std::size_t lastWidth = 0; // of the row that last took a cell
        int rowIndex = -1;
        int columnIndex = -1;
        const QString sheetName = sheet.name;
        // Each row ends at its last value, as stored: a single value far out
        // costs its own row, never a grid. Everything is charged before it is
        // allocated, the cells by the room their row keeps.
        auto addCell = [&](int row, int column, XlsxCell cell) {
            const auto r = static_cast<std::size_t>(row);
            const auto c = static_cast<std::size_t>(column);
            // The lambda sees the type of the current cell by reference. A shared string was
            // charged when its list was read and QString copies share their data, so charging it
            // here would count it twice.
            if (!cell.textValue().isEmpty() && type != CellType::Shared)
                holdForSheet(XlsxReaderLimits::heldTextBytes(cell.textValue().size()), sheetName);
            // Rows that the file skips get an empty entry and are charged as well: a first cell in
            // row 1000 charges 1000 rows. This covers the row vectors only; the cells are charged
            // below.
            if (rows.size() <= r) {
                holdForSheet(static_cast<qint64>(r + 1 - rows.size()) * XlsxReaderLimits::heldRowBytes(0), sheetName);
                rows.resize(r + 1);
            }
            auto& cells = rows[r];
            // With room for 8 cells, a value in column index 8 makes room for 16, and one in
            // column index 20 makes room for 21.
            if (cells.capacity() <= c) {
                // A new row takes the width of the one before (rows tend to be
                // alike); a growing one doubles, within the format's columns.
                const std::size_t wanted = std::max(
                    c + 1, cells.capacity() == 0 ? lastWidth : std::min<std::size_t>(2 * cells.capacity(), 16384));
                // Only the added room is charged, since the old cells give up their memory when
                // reserve() moves them.
                holdForSheet(static_cast<qint64>(wanted - cells.capacity()) * static_cast<qint64>(sizeof(XlsxCell)),
                             sheetName);
                cells.reserve(wanted);
            }
            // reserve() makes room but no cells; the resize fills the gap before this column with
            // empty ones.
            if (cells.size() <= c)
                cells.resize(c + 1);
            // A position that occurs twice keeps the later value.
            cells[c] = std::move(cell);
            lastWidth = cells.size();
        };

        QByteArray value;
        for (;;) {
            const FastXmlScanner::Token token = scanner.next();
            if (token == FastXmlScanner::Token::End)
                break;
            if (token != FastXmlScanner::Token::StartElement)
                continue;
            const QByteArrayView name = scanner.name();
            if (name == "row") {
                const QByteArrayView r = scanner.attribute("r");
                if (r.isNull()) {
                    // The first row without a number becomes row 0, since rowIndex starts at -1.
                    ++rowIndex;
                } else {
                    int number = 0;
                    const auto parsed = std::from_chars(r.data(), r.data() + r.size(), number);
                    if (parsed.ec != std::errc() || parsed.ptr != r.data() + r.size() || number < 1 || number > 1048576)
                        damaged(QStringLiteral("ongeldig rijnummer \"%1\" in werkblad \"%2\"")
                                    .arg(QString::fromUtf8(r), sheetName));
                    rowIndex = number - 1;
                }
                // Only a row without a number can get past the end here; a given number was
                // checked above.
                if (rowIndex > 1048575)
                    damaged(QStringLiteral("te veel rijen in werkblad \"%1\"").arg(sheetName));
                // From -1 the first cell without a reference lands in column 0.
                columnIndex = -1;
                continue;
            }
            if (name != "c")
                continue;

            if (rowIndex < 0)
                rowIndex = 0; // a cell outside any row element
            const QByteArrayView ref = scanner.attribute("r");
            if (!ref.isNull()) {
                int column = 0;
                int row = 0;
                if (!parseCellReference(ref, column, row))
                    damaged(QStringLiteral("ongeldige celverwijzing \"%1\" in werkblad \"%2\"")
                                .arg(QString::fromUtf8(ref), sheetName));
                // One less than the column, because the increment below also serves the cells
                // without a reference. The row in the reference wins over that of the surrounding
                // row element.
                columnIndex = column - 1;
                rowIndex = row;
            }
            const QByteArrayView typeText = scanner.attribute("t");
            // A cell without a type, or with one not listed here, is read as a number.
            type = CellType::Number;
            if (typeText == "s")
                type = CellType::Shared;
            else if (typeText == "inlineStr")
                type = CellType::Inline;
            else if (typeText == "str")
                type = CellType::Formula;
            else if (typeText == "e")
                type = CellType::Error;
            else if (typeText == "b")
                type = CellType::Boolean;
            else if (typeText == "d")
                type = CellType::Date;
            // A cell without a style number uses style 0, the first entry of xfStyles_.
            int style = 0;
            const QByteArrayView styleText = scanner.attribute("s");
            if (!styleText.isNull())
                std::from_chars(styleText.data(), styleText.data() + styleText.size(), style);
            ++columnIndex;
            // Index 16383 is column XFD. Only a cell without a reference can run past it, since
            // parseCellReference() refuses such a column.
            if (columnIndex > 16383)
                damaged(QStringLiteral("te veel kolommen in werkblad \"%1\"").arg(sheetName));

            value.clear();
            bool hasValue = false;
            QString inlineText;
            bool hasInline = false;
            // Starts at 1 for the <c> itself, and only <v> raises it. readRichText() consumes an
            // <is> with its end tag, and other children are skipped, among them the formula <f>:
            // the stored result is used and nothing is calculated.
            int depth = 1;
            bool inValue = false;
            while (depth > 0) {
                const FastXmlScanner::Token t = scanner.next();
                if (t == FastXmlScanner::Token::StartElement) {
                    const QByteArrayView child = scanner.name();
                    if (child == "v") {
                        inValue = true;
                        hasValue = true;
                        ++depth;
                    } else if (child == "is") {
                        inlineText = readRichText(scanner);
                        hasInline = true;
                    } else {
                        scanner.skipElement();
                    }
                } else if (t == FastXmlScanner::Token::EndElement) {
                    inValue = false;
                    --depth;
                } else if (t == FastXmlScanner::Token::Text) {
                    if (inValue) {
                        value += scanner.text();
                        checkTextBytes(value.size());
                    }
                } else {
                    break;
                }
            }

            XlsxCell cell;
            if (type == CellType::Inline) {
                // This text comes from readRichText() with its escapes decoded. Decoding it again
                // would turn "_x005F_x0041_", which stands for the literal "_x0041_", into "A".
                if (hasInline)
                    cell = XlsxCell::text(inlineText);
                else if (hasValue) {
                    QString text = QString::fromUtf8(value);
                    checkTextLength(text);
                    cell = XlsxCell::text(decodeEscapes(std::move(text)));
                }
            } else if (!hasValue) {
                // No cached value (an uncalculated formula, a styled blank).
            } else if (type == CellType::Shared) {
                qint64 index = -1;
                const QByteArrayView v = QByteArrayView(value).trimmed();
                const auto parsed = std::from_chars(v.data(), v.data() + v.size(), index);
                // The whole text has to be an index into the list: "3" with spaces around it
                // passes, "3.0" is refused.
                if (parsed.ec != std::errc() || parsed.ptr != v.data() + v.size() || index < 0
                    || index >= static_cast<qint64>(sharedStrings_.size()))
                    damaged(QStringLiteral("onbekende tekstverwijzing in rij %1 van werkblad \"%2\"")
                                .arg(QString::number(rowIndex + 1), sheetName));
                cell = XlsxCell::text(sharedStrings_[static_cast<std::size_t>(index)]);
            } else if (type == CellType::Formula || type == CellType::Error) {
                QString text = QString::fromUtf8(value);
                checkTextLength(text);
                cell = XlsxCell::text(decodeEscapes(std::move(text)));
            } else if (type == CellType::Boolean) {
                const QByteArrayView v = QByteArrayView(value).trimmed();
                // Any text other than "1" or "true" counts as false.
                cell = XlsxCell::boolean(v == "1" || v == "true");
            } else if (type == CellType::Date) {
                const QString v = QString::fromUtf8(value).trimmed();
                // Ten characters is the length of "2024-03-05"; anything longer is read as a date
                // with a time.
                if (v.size() <= 10) {
                    const QDate d = QDate::fromString(v, Qt::ISODate);
                    if (d.isValid())
                        cell = XlsxCell::date(d);
                } else {
                    QDateTime moment = QDateTime::fromString(v, Qt::ISODateWithMs);
                    if (moment.isValid()) {
                        // Qt takes a moment without a zone as local time. Setting the zone to UTC
                        // keeps the clock time, so 14:30 does not depend on the machine. A moment
                        // with an offset is converted instead: 14:30+02:00 gives 12:30 UTC.
                        if (moment.timeSpec() == Qt::LocalTime)
                            moment.setTimeZone(QTimeZone::utc());
                        cell = XlsxCell::dateTime(moment.toUTC());
                    }
                }
                // A value that is no ISO date or moment is kept as text instead of being lost.
                if (cell.isEmpty()) {
                    checkTextLength(v);
                    cell = XlsxCell::text(v);
                }
            } else {
                // A style number outside the list counts as a plain number format.
                const DateStyle dateStyle = style >= 0 && static_cast<std::size_t>(style) < xfStyles_.size()
                                                ? xfStyles_[static_cast<std::size_t>(style)]
                                                : DateStyle::None;
                cell = numberCell(value, dateStyle, rowIndex, sheetName);
            }
            // This looks at the kind only: a cell without a value is not stored and does not widen
            // its row, while a text cell with an empty text is.
            if (!cell.isEmpty())
                addCell(rowIndex, columnIndex, std::move(cell));
        }
    }

    const ZipArchive& zip_;
    const XlsxReader::Limits& limits_;
    // Lower-case part name to its position in the archive's entries.
    QHash<QString, quint64> partIndex_;
    std::vector<QString> sharedStrings_;
    // Date style for each cell format, in the order of cellXfs.
    std::vector<DateStyle> xfStyles_;
    bool date1904_ = false;
    // Bytes inflated by all readPart() calls together; a part that is read twice counts twice.
    qint64 inflated_ = 0;
    // Charges against maxHeldBytes so far. Nothing is given back, so the budget covers the
    // workbook as a whole.
    qint64 heldBytes_ = 0;
};

} // namespace

// Counts the row's vector object and the cells it has room for. Text is not included;
// heldTextBytes() is used for that.
qint64 XlsxReaderLimits::heldRowBytes(qint64 width)
{
    return static_cast<qint64>(sizeof(std::vector<XlsxCell>)) + width * static_cast<qint64>(sizeof(XlsxCell));
}

QString XlsxReader::notAWorkbookMessage()
{
    return QStringLiteral("Excel format unsupported. Only .xlsx files are supported");
}

XlsxWorkbook XlsxReader::read(const QByteArray& bytes, const Limits& limits)
{
    if (bytes.size() > limits.maxFileSize)
        throw AppException(QStringLiteral("Het Excel-bestand is te groot"));
    // Declared outside the try block because the parser refers to the archive while it works.
    // parse() also runs outside it, so its exceptions keep their own messages.
    std::optional<ZipArchive> zip;
    try {
        zip.emplace(ZipArchive::fromBytes(bytes));
    } catch (const AppException&) {
        // Every workbook is a ZIP: a file that is none is no workbook at all,
        // one that starts as a ZIP and does not open is a damaged workbook.
        if (!bytes.startsWith("PK"))
            throw AppException(notAWorkbookMessage());
        damaged(QStringLiteral("het bestand kan niet worden gelezen"));
    }
    return WorkbookParser(*zip, limits).parse();
}

XlsxWorkbook XlsxReader::readFile(const QString& path, const Limits& limits)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    openForReading(file, name);
    // Tested before the content is read, so a file that is too large is not loaded into memory.
    // read() tests again for callers that bring their own bytes.
    if (file.size() > limits.maxFileSize)
        throw AppException(QStringLiteral("Het Excel-bestand is te groot"));
    return read(readRest(file, name), limits);
}

} // namespace dovalek
