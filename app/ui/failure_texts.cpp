#include "app/ui/failure_texts.h"

#include "app/l10n/app_localizations.h"
#include "app/utils/app_exception.h"
#include "app/utils/error_text.h"
#include "app/utils/log.h"

#include <QDir>

namespace dovalek {

QString recordGoneText(GoneRecord what)
{
    const AppLocalizations t = AppLocalizations::of();
    switch (what) {
    case GoneRecord::Itself: break;
    case GoneRecord::Inspection: return t.parentGoneInspection();
    case GoneRecord::Defect: return t.parentGoneDefect();
    case GoneRecord::Drawing: return t.parentGoneDrawing();
    case GoneRecord::Switchboard: return t.parentGoneSwitchboard();
    case GoneRecord::MeasurementGroup: return t.parentGoneMeasurementGroup();
    case GoneRecord::SolarInstallation: return t.parentGoneSolarInstallation();
    case GoneRecord::Inverter: return t.parentGoneInverter();
    case GoneRecord::Fitting: return t.parentGoneFitting();
    }
    return t.recordGoneAdvice();
}

namespace {

std::optional<QString> failureTextsDescription(const std::exception& failure)
{
    const auto* known = dynamic_cast<const AppException*>(&failure);
    if (!known)
        return std::nullopt;
    const AppLocalizations t = AppLocalizations::of();
    // A record deleted meanwhile, or the one it belongs to: the name of its
    // table means nothing to the user, what went does.
    if (const auto* gone = dynamic_cast<const RecordGone*>(known))
        return recordGoneText(gone->gone());
    // A failure worded in both languages (a file, a ZIP archive) keeps its
    // words; the system's own, which only help a support question, go to the log.
    if (!known->inEnglish().isEmpty()) {
        if (!known->detail().isEmpty())
            logShownFailure(lcPlatform(), known->detail());
        return t.isNl() ? std::nullopt : std::optional<QString>(QStringLiteral("Exception: ") + known->inEnglish());
    }
    QString cause;
    // A cause that lies in the database's file names that file, so the user
    // knows which one to look at (a copy on a stick, a folder made read-only).
    bool inFile = false;
    switch (known->cause()) {
    case FailureCause::Locked: cause = t.dbCauseLocked(); break;
    case FailureCause::DiskFull: cause = t.dbCauseFull(); break;
    case FailureCause::ReadOnly:
        cause = t.dbCauseReadOnly();
        inFile = true;
        break;
    case FailureCause::WriteRefused:
        cause = t.dbCauseWriteRefused();
        inFile = true;
        break;
    case FailureCause::Damaged:
        cause = t.dbCauseDamaged();
        inFile = true;
        break;
    case FailureCause::DiskError: cause = t.dbCauseDisk(); break;
    case FailureCause::CannotOpen:
        cause = t.dbCauseCannotOpen();
        inFile = true;
        break;
    case FailureCause::Incomplete: cause = t.dbCauseIncomplete(); break;
    case FailureCause::NotUpgradable: cause = t.dbCauseNotUpgradable(); break;
    case FailureCause::UnreadableImage:
        // The image reader's own words ("Unsupported image format") help a support question only.
        logShownFailure(lcPlatform(), known->detail().isEmpty() ? known->message() : known->detail());
        return t.imageCauseUnreadable();
    case FailureCause::Missing:
    case FailureCause::NoAccess:
    case FailureCause::Unknown: return std::nullopt;
    }
    // The user reads the cause; the code and SQLite's own words, which only
    // help a support question, go to the log.
    logShownFailure(
        lcDb(),
        QStringLiteral("SQLite %1: %2").arg(QString::number(known->causeCode()), QString::fromUtf8(failure.what())));
    if (inFile && !known->file().isEmpty())
        return t.dbCauseFile().arg(cause, QDir::toNativeSeparators(known->file()));
    return cause;
}

} // namespace

void installFailureTexts()
{
    setFailureDescriber(&failureTextsDescription);
}

} // namespace dovalek
