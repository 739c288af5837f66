/*
 * Turns a ZIP problem and libzip's error code into a finished message in Dutch and in English.
 * zipReasonOf() reduces the code to a ZipReason, zipReasonText() words it, and text() puts it in
 * parentheses behind the sentences that have room for a reason. The ZipException constructor runs
 * this once per language and keeps the separate parts beside the texts. Both languages come from
 * the same case, so a new problem or reason needs both wordings in one place.
 */
#include "app/platform/zip_failure.h"

#include <zip.h>

#include <utility>

namespace dovalek {

namespace {

// Dutch and English side by side, so the two can never say different things.
QString zipPick(bool english, const char* nl, const char* en)
{
    return QString::fromUtf8(english ? en : nl);
}

// None gives an empty text, which inParentheses() drops. A reason without wording of its own shows
// the number: code 99 becomes "unknown error (libzip 99)".
QString zipReasonText(ZipReason reason, int libzipCode, bool english)
{
    switch (reason) {
    case ZipReason::None: return {};
    case ZipReason::NotZip: return zipPick(english, "geen ZIP-archief", "the file is no ZIP archive");
    case ZipReason::Truncated: return zipPick(english, "het bestand is onvolledig", "the file is incomplete");
    case ZipReason::Inconsistent:
        return zipPick(english, "de inhoudsopgave klopt niet", "its table of contents does not match its entries");
    case ZipReason::ReadError: return zipPick(english, "leesfout", "read error");
    case ZipReason::Checksum: return zipPick(english, "het controlegetal klopt niet", "the checksum does not match");
    case ZipReason::BadData:
        return zipPick(english, "de gecomprimeerde gegevens zijn beschadigd", "the compressed data are damaged");
    case ZipReason::Memory: return zipPick(english, "onvoldoende geheugen", "not enough memory");
    case ZipReason::NameTaken:
        return zipPick(english, "twee onderdelen hebben dezelfde naam", "two entries have the same name");
    case ZipReason::Other: break;
    }
    return zipPick(english, "onbekende fout (libzip %1)", "unknown error (libzip %1)").arg(libzipCode);
}

// " (reason)", or nothing when there is none.
QString inParentheses(const QString& text)
{
    return text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text);
}

} // namespace

// Codes without a case become Other, whose text shows the number, so an unknown code is not lost.
// Zero is ZIP_ER_OK and gives None, so a problem without a libzip error gets no reason behind it.
ZipReason zipReasonOf(int libzipCode)
{
    switch (libzipCode) {
    case ZIP_ER_OK: return ZipReason::None;
    case ZIP_ER_NOZIP: return ZipReason::NotZip;
    case ZIP_ER_EOF: return ZipReason::Truncated;
    case ZIP_ER_INCONS: return ZipReason::Inconsistent;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL: return ZipReason::ReadError;
    case ZIP_ER_CRC: return ZipReason::Checksum;
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return ZipReason::BadData;
    case ZIP_ER_MEMORY: return ZipReason::Memory;
    case ZIP_ER_EXISTS: return ZipReason::NameTaken;
    default: return ZipReason::Other;
    }
}

QString zipSizeText(qint64 bytes)
{
    // Whole megabytes, rounded down: one and a half shows as 1 MB, while 1048575 bytes, one short
    // of the border, is written out in full.
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 bytes").arg(bytes);
}

// The bytes are the cap for EntryTooLarge and the stated size for EntryLargerThanStated; the other
// problems ignore them. As an example, EntryUnreadable for a.txt with ZIP_ER_CRC gives in English:
// ZIP file damaged: entry "a.txt" cannot be read (the checksum does not match).
QString ZipException::text(ZipProblem problem, const QString& entry, qint64 bytes, ZipReason reason, int libzipCode,
                           bool english)
{
    const QString why = inParentheses(zipReasonText(reason, libzipCode, english));
    const QString size = zipSizeText(bytes);
    const auto pick = [english](const char* nl, const char* en) { return zipPick(english, nl, en); };
    // The name is filled in here, before the second half is added. Each half gets its own arg(),
    // so a %1 inside an entry name is not replaced by the size.
    const QString damagedEntry =
        pick("ZIP-bestand beschadigd: onderdeel \"%1\" ", "ZIP file damaged: entry \"%1\" ").arg(entry);
    switch (problem) {
    case ZipProblem::Empty:
        return pick("Geen geldig ZIP-bestand (het bestand is leeg)", "Not a valid ZIP file (the file is empty)");
    case ZipProblem::NotAnArchive: return pick("Geen geldig ZIP-bestand", "Not a valid ZIP file") + why;
    case ZipProblem::CannotOpen:
        return pick("ZIP-bestand kan niet worden geopend", "The ZIP file cannot be opened") + why;
    case ZipProblem::DuplicateName:
        // The name is empty when the second look at the archive, without the consistency check,
        // could not find it.
        if (entry.isEmpty())
            return pick("Het ZIP-bestand bevat twee onderdelen met dezelfde naam",
                        "The ZIP file holds two entries with the same name");
        return pick("Het ZIP-bestand bevat twee onderdelen met dezelfde naam: \"%1\"",
                    "The ZIP file holds two entries with the same name: \"%1\"")
            .arg(entry);
    case ZipProblem::MultiPart:
        return pick("ZIP-bestanden die uit meerdere delen bestaan, worden niet ondersteund",
                    "ZIP files split into several parts are not supported");
    case ZipProblem::TableUnreadable:
        return pick("ZIP-bestand beschadigd: inhoudsopgave onleesbaar",
                    "ZIP file damaged: its table of contents cannot be read");
    case ZipProblem::EntryMissing:
        return pick("Onderdeel \"%1\" ontbreekt in het ZIP-bestand", "The ZIP file has no entry \"%1\"").arg(entry);
    case ZipProblem::Encrypted:
        return pick("Onderdeel \"%1\" van het ZIP-bestand is versleuteld; "
                    "versleutelde ZIP-bestanden worden niet ondersteund",
                    "Entry \"%1\" of the ZIP file is encrypted; encrypted ZIP files are not supported")
            .arg(entry);
    case ZipProblem::UnsupportedMethod:
        return pick("Onderdeel \"%1\" van het ZIP-bestand gebruikt een niet-ondersteunde compressie",
                    "Entry \"%1\" of the ZIP file uses an unsupported compression")
            .arg(entry);
    case ZipProblem::EntryCannotOpen: return damagedEntry + pick("kan niet worden geopend", "cannot be opened") + why;
    case ZipProblem::EntryUnreadable: return damagedEntry + pick("is onleesbaar", "cannot be read") + why;
    case ZipProblem::EntryTooLarge:
        return damagedEntry + pick("is groter dan toegestaan (%1)", "is larger than allowed (%1)").arg(size);
    case ZipProblem::EntryLargerThanStated:
        return damagedEntry + pick("is groter dan opgegeven (%1)", "is larger than stated (%1)").arg(size);
    case ZipProblem::EntryLengthDiffers:
        return damagedEntry + pick("heeft een andere lengte dan opgegeven", "has another length than stated");
    case ZipProblem::OutOfMemory:
        return pick("Onvoldoende geheugen voor het ZIP-bestand", "Not enough memory for the ZIP file");
    case ZipProblem::InvalidName:
        return pick("ZIP aanmaken mislukt: ongeldige naam \"%1\"", "Creating the ZIP failed: invalid name \"%1\"")
            .arg(entry);
    // Packing can fail for the archive as a whole or for one entry, so the name is left out when
    // there is none.
    case ZipProblem::WriteFailed:
        return pick("ZIP aanmaken mislukt", "Creating the ZIP failed")
               + (entry.isEmpty() ? QString() : QStringLiteral(": \"%1\"").arg(entry)) + why;
    }
    // Reached only by a value without a case above, since each case returns.
    return pick("ZIP-bestand kan niet worden gelezen", "The ZIP file cannot be read") + why;
}

// The base class is built before the members, so both texts still read entry before it is moved
// into entry_. The Dutch text goes first, the English one second.
ZipException::ZipException(ZipProblem problem, QString entry, qint64 bytes, int libzipCode)
    : AppException(text(problem, entry, bytes, zipReasonOf(libzipCode), libzipCode, false),
                   text(problem, entry, bytes, zipReasonOf(libzipCode), libzipCode, true))
    , problem_(problem)
    , entry_(std::move(entry))
    , bytes_(bytes)
    , reason_(zipReasonOf(libzipCode))
    , code_(libzipCode)
{
}

} // namespace dovalek
