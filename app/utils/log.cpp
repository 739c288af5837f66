#include "app/utils/log.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcApp, "dovalek.app")
Q_LOGGING_CATEGORY(lcDb, "dovalek.db")
Q_LOGGING_CATEGORY(lcExchange, "dovalek.exchange")
Q_LOGGING_CATEGORY(lcFormats, "dovalek.formats")
Q_LOGGING_CATEGORY(lcForms, "dovalek.forms")
Q_LOGGING_CATEGORY(lcL10n, "dovalek.l10n")
Q_LOGGING_CATEGORY(lcModels, "dovalek.models")
Q_LOGGING_CATEGORY(lcPdf, "dovalek.pdf")
Q_LOGGING_CATEGORY(lcPlatform, "dovalek.platform")
Q_LOGGING_CATEGORY(lcRemote, "dovalek.remote")
Q_LOGGING_CATEGORY(lcReports, "dovalek.reports")
Q_LOGGING_CATEGORY(lcScreens, "dovalek.screens")
Q_LOGGING_CATEGORY(lcServices, "dovalek.services")
Q_LOGGING_CATEGORY(lcUi, "dovalek.ui")
Q_LOGGING_CATEGORY(lcUtils, "dovalek.utils")
Q_LOGGING_CATEGORY(lcWidgets, "dovalek.widgets")
Q_LOGGING_CATEGORY(lcWorkbooks, "dovalek.workbooks")

namespace dovalek {

QString withoutCredentials(const QString& text)
{
    // After a scheme anything up to the "@" is the user part; without one, only
    // a "name:secret@" is, so that a plain mail address stays readable.
    static const QRegularExpression schemeUser(QStringLiteral("(://)[^\\s/?#@]+@"));
    static const QRegularExpression bareUser(QStringLiteral("[^\\s/?#@\"'()<>]+:[^\\s/?#@\"'()<>]*@"));
    static const QRegularExpression parameter(
        QStringLiteral("\\b(password|passwd|pwd|wachtwoord|token|access_token|secret|api_?key)=[^&\\s\"']*"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(schemeUser, QStringLiteral("\\1***@"));
    out.replace(bareUser, QStringLiteral("***@"));
    out.replace(parameter, QStringLiteral("\\1=***"));
    return out;
}

void logShownFailure(const QLoggingCategory& category, const QString& text)
{
    qCWarning(category).noquote() << withoutCredentials(text);
}

} // namespace dovalek
