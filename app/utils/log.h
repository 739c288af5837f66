#pragma once

#include <QLoggingCategory>
#include <QString>

// One logging category per folder of app/. Everything goes to standard error
// (Qt's default handler); there is no log file. QT_LOGGING_RULES selects, for
// example "dovalek.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcExchange)
Q_DECLARE_LOGGING_CATEGORY(lcFormats)
Q_DECLARE_LOGGING_CATEGORY(lcForms)
Q_DECLARE_LOGGING_CATEGORY(lcL10n)
Q_DECLARE_LOGGING_CATEGORY(lcModels)
Q_DECLARE_LOGGING_CATEGORY(lcPdf)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcRemote)
Q_DECLARE_LOGGING_CATEGORY(lcReports)
Q_DECLARE_LOGGING_CATEGORY(lcScreens)
Q_DECLARE_LOGGING_CATEGORY(lcServices)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcUtils)
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
Q_DECLARE_LOGGING_CATEGORY(lcWorkbooks)

namespace dovalek {

// The text with every credential taken out: the user part of an address
// ("https://jan:geheim@host", "jan:geheim@host") and the value of a password
// or token parameter become "***".
QString withoutCredentials(const QString& text);

// Writes a failure the user is shown to the log as a warning, without credentials.
void logShownFailure(const QLoggingCategory& category, const QString& text);

} // namespace dovalek
