#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace dovalek {

// Every text that a page shows in both languages. The wordings live side by side
// in the area tables app/l10n/texts/<area>.def and handleiding_texts.def; each
// line there becomes a getter, and a getter named twice fails the build.
// Dutch is used exactly when the language is "nl" (of any country), English
// otherwise. The object is a small immutable value: pages take a fresh one with
// of() each time they (re)translate.
class AppLocalizations {
public:
    explicit AppLocalizations(const QLocale& locale);
    explicit AppLocalizations(const QString& localeName)
        : AppLocalizations(QLocale(localeName))
    {
    }

    // The texts of the language the program speaks now. The context is accepted
    // so that pages read naturally; the language is one for the whole program.
    static AppLocalizations of(const QWidget* context = nullptr);
    // True for Dutch and English of any country.
    static bool isSupported(const QLocale& locale);

    bool isNl() const;
    const QLocale& locale() const { return locale_; }

#define DOVALEK_TEXT(getter, nl, en) QString getter() const;
#define DOVALEK_ALIAS(getter, other)                                                                                   \
    QString getter() const                                                                                             \
    {                                                                                                                  \
        return other();                                                                                                \
    }
#include "app/l10n/area_texts.def"
#include "app/l10n/handleiding_texts.def"
#undef DOVALEK_TEXT
#undef DOVALEK_ALIAS

    // The five bullet lines of the privacy statement's first section, in order.
    QStringList privacy1Bullets() const;

    QString inspectionNumber(qint64 id) const;
    QString pdfFailed(const QString& error) const;
    QString samplePdfFailed(const QString& error) const;
    QString xmlExported(const QString& path) const;
    QString exportFailed(const QString& error) const;
    QString bagLookupSuccess(const QString& address) const;
    QString defectNumber(qint64 id) const;
    QString switchboardNumber(qint64 id) const;
    QString installationNumber(qint64 id) const;
    QString panelCount(qint64 count) const;
    QString selectedCount(qint64 count) const;
    QString annotationsCount(qint64 count) const;
    QString annotationsPhotoTitle(qint64 photoNumber) const;
    QString annotationNumber(qint64 number) const;
    QString addCategory(const QString& category) const;
    QString editCategory(const QString& category) const;
    QString valuePrefix(const QString& value) const;
    QString deleteAllStandardsTitle(const QString& category) const;
    QString deleteAllStandardsConfirm(qint64 count, const QString& category) const;
    QString deleteAllStandardsEverywhereConfirm(qint64 count) const;
    QString deleteAllReportTemplatesConfirm(qint64 count) const;
    QString deleteInspectorConfirm(const QString& name) const;
    QString importResult(qint64 added, qint64 updated, qint64 skipped) const;
    QString companyImportResult(bool companyChanged, qint64 inspectorsAdded, qint64 inspectorsUpdated,
                                qint64 instrumentsAdded, qint64 instrumentsUpdated, bool layoutChanged) const;

    // The catalogue as data, for checks over every text.
    struct Entry {
        const char* getter;
        QString nl;
        QString en;
        // Shown in Dutch in both languages (DOVALEK_TEXT_NL).
        bool dutchOnly = false;
    };
    static std::vector<Entry> catalogue();
    // Pairs of (second name, getter it stands for).
    static std::vector<std::pair<const char*, const char*>> aliases();

private:
    QString pick(const QString& nl, const QString& en) const
    {
        return isNl() ? nl : en;
    }

    QLocale locale_;
};

} // namespace dovalek
