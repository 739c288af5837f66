/*
 * Turns the outcome of a file check into the sentence the user reads. The outcome's problem
 * selects a translated reason, filled in with limits, sizes or format names where it has places
 * for them, and that reason is then set beside the file's name in one refusal sentence. A file
 * without a problem leaves early and never reaches that sentence.
 */
#include "app/widgets/file_check_text.h"

#include "app/l10n/app_localizations.h"

#include <QFileInfo>

namespace dovalek {

namespace {

QString fileCheckFormatList(const AppLocalizations& t, QStringList names)
{
    // No names give an empty string and one name gives just that name. From two on the last is
    // split off: A, B, C fills the translated pattern with "A, B" and "C".
    if (names.size() < 2)
        return names.join(QString());
    // Shortens `names`, so it must come before the join below. The list was passed by value, so
    // the caller's list keeps its last entry.
    const QString last = names.takeLast();
    return t.fileCheckListLast().arg(names.join(QStringLiteral(", ")), last);
}

} // namespace

QString fileCheckMessage(const AppLocalizations& t, const QString& pickedPath, const FileCheck::Outcome& outcome,
                         FileCheck::Kind kind)
{
    using Problem = FileCheck::Problem;
    const QString name = QFileInfo(pickedPath).fileName();
    QString reason;
    switch (outcome.problem) {
    // Returns instead of breaking, since nothing was refused. An empty string means there is
    // nothing to tell the user.
    case Problem::None: return outcome.damaged ? t.fileCheckDamagedAccepted().arg(name) : QString();
    case Problem::Missing: reason = t.fileCheckMissing(); break;
    case Problem::Unreadable: reason = t.fileCheckUnreadable(); break;
    case Problem::Empty: reason = t.fileCheckEmpty(); break;
    // The limit is a number of bytes here: 10485760 is shown as 10.
    case Problem::TooLarge: reason = t.fileCheckTooLarge().arg(QString::number(outcome.limit / (1024 * 1024))); break;
    case Problem::WrongKind: {
        // A drawing named .pdf had to be a PDF: say that rather than list every kind.
        const bool namedPdf = QFileInfo(pickedPath).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
        const QString formats = fileCheckFormatList(t, FileCheck::formatNames(kind));
        // For a drawing, "plan.PDF" gets the PDF text while "plan.txt" gets the list of formats.
        // Kinds other than Photo and Drawing also end at the PDF text.
        reason = kind == FileCheck::Kind::Photo                  ? t.fileCheckNotPhoto().arg(formats)
                 : kind == FileCheck::Kind::Drawing && !namedPdf ? t.fileCheckNotDrawing().arg(formats)
                                                                 : t.fileCheckNotPdf();
        break;
    }
    case Problem::TooManyPixels:
        // For this problem the same `limit` field counts pixels, so it is divided by a million:
        // 50000000 is shown as 50.
        reason = t.fileCheckTooManyPixels().arg(QString::number(outcome.pixels.width()),
                                                QString::number(outcome.pixels.height()),
                                                QString::number(outcome.limit / 1'000'000));
        break;
    case Problem::TooMuchMemory:
        reason = t.fileCheckTooMuchMemory().arg(QString::number(outcome.pixels.width()),
                                                QString::number(outcome.pixels.height()),
                                                QString::number(outcome.limit / (1024 * 1024)));
        break;
    case Problem::DamagedImage: reason = t.fileCheckDamaged(); break;
    case Problem::NoImageData: reason = t.fileCheckNoImageData(); break;
    case Problem::PdfPassword: reason = t.fileCheckPdfPassword(); break;
    case Problem::PdfDamaged: reason = t.fileCheckPdfDamaged(); break;
    case Problem::PdfNoPages: reason = t.fileCheckPdfNoPages(); break;
    }
    // Both values go in with one arg() call, so a file name that itself contains "%2" is not taken
    // for a place to fill.
    return t.fileCheckRefused().arg(name, reason);
}

} // namespace dovalek
