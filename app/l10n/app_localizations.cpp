/*
 * Builds the program's user texts in Dutch or English. Fixed texts are generated from
 * area_texts.def, which is included three times here: to define the getters, to list their texts
 * and to list the aliases. A new kind of entry in it therefore needs a definition in each of those
 * passes. Texts that carry a count, name, path or error are composed by hand in between. Such a
 * text is an ordinary string built at the call, so one already on screen keeps its language after
 * a switch until it is asked for again.
 */
#include "app/l10n/app_localizations.h"

#include "app/l10n/app_language.h"

namespace dovalek {

AppLocalizations::AppLocalizations(const QLocale& locale)
    : locale_(locale)
{
}

AppLocalizations AppLocalizations::of(const QWidget* /*context*/)
{
    // The widget plays no part: the language is the process-wide one at this moment. An object
    // kept across a switch goes on speaking the old language, so fetch a new one where a text is
    // built.
    return AppLocalizations(AppLanguage::instance().code());
}

bool AppLocalizations::isSupported(const QLocale& locale)
{
    // Only the language is compared, so nl_BE and en_US pass as well as nl_NL. A locale refused
    // here, such as German, would still get English texts, because isNl() only tells Dutch from
    // the rest.
    return locale.language() == QLocale::Dutch || locale.language() == QLocale::English;
}

bool AppLocalizations::isNl() const
{
    // QLocale keeps the language in canonical form, so the country plays no part.
    return locale_.language() == QLocale::Dutch;
}

// Each entry becomes a member function definition, so the class must declare a getter of the same
// name. Both texts have to be string literals, since QStringLiteral builds its data at compile
// time.
#define DOVALEK_TEXT(getter, nl, en)                                                                                   \
    QString AppLocalizations::getter() const                                                                           \
    {                                                                                                                  \
        return isNl() ? QStringLiteral(nl) : QStringLiteral(en);                                                       \
    }
// Aliases get no function body in this pass, but the macro must exist for their entries to vanish
// from the source.
#define DOVALEK_ALIAS(getter, other)
#include "app/l10n/area_texts.def"
#undef DOVALEK_TEXT
#undef DOVALEK_ALIAS

QStringList AppLocalizations::privacy1Bullets() const
{
    return {privacy1Bullet1(), privacy1Bullet2(), privacy1Bullet3(), privacy1Bullet4(), privacy1Bullet5()};
}

QString AppLocalizations::inspectionNumber(qint64 id) const
{
    // QString::number() ignores the locale and adds no group separators: id 1234 gives "Inspectie
    // #1234" or "Inspection #1234".
    return pick(QStringLiteral("Inspectie #"), QStringLiteral("Inspection #")) + QString::number(id);
}

QString AppLocalizations::pdfFailed(const QString& error) const
{
    // Only the lead-in is translated; the error follows exactly as the caller passed it.
    return pick(QStringLiteral("PDF generatie mislukt: "), QStringLiteral("PDF generation failed: ")) + error;
}

QString AppLocalizations::samplePdfFailed(const QString& error) const
{
    return pick(QStringLiteral("Voorbeeld PDF mislukt: "), QStringLiteral("Sample PDF failed: ")) + error;
}

QString AppLocalizations::xmlExported(const QString& path) const
{
    return pick(QStringLiteral("XML geëxporteerd: "), QStringLiteral("XML exported: ")) + path;
}

QString AppLocalizations::exportFailed(const QString& error) const
{
    return pick(QStringLiteral("Export mislukt: "), QStringLiteral("Export failed: ")) + error;
}

QString AppLocalizations::bagLookupSuccess(const QString& address) const
{
    // The full stop is added here, so the address should come without one.
    return pick(QStringLiteral("Gegevens opgehaald voor "), QStringLiteral("Data fetched for ")) + address
           + QLatin1Char('.');
}

QString AppLocalizations::defectNumber(qint64 id) const
{
    return pick(QStringLiteral("Gebrek #"), QStringLiteral("Defect #")) + QString::number(id);
}

QString AppLocalizations::switchboardNumber(qint64 id) const
{
    return pick(QStringLiteral("Verdeler #"), QStringLiteral("Switchboard #")) + QString::number(id);
}

QString AppLocalizations::installationNumber(qint64 id) const
{
    return pick(QStringLiteral("Installatie #"), QStringLiteral("Installation #")) + QString::number(id);
}

QString AppLocalizations::panelCount(qint64 count) const
{
    // The number leads, so the space belongs to the translated part: 12 gives "12 panelen" or "12
    // panels".
    return QString::number(count) + pick(QStringLiteral(" panelen"), QStringLiteral(" panels"));
}

QString AppLocalizations::selectedCount(qint64 count) const
{
    return QString::number(count) + pick(QStringLiteral(" geselecteerd"), QStringLiteral(" selected"));
}

QString AppLocalizations::annotationsCount(qint64 count) const
{
    return pick(QStringLiteral("Annotaties ("), QStringLiteral("Annotations (")) + QString::number(count)
           + QLatin1Char(')');
}

QString AppLocalizations::annotationsPhotoTitle(qint64 photoNumber) const
{
    return pick(QStringLiteral("Annotaties - Foto "), QStringLiteral("Annotations - Photo "))
           + QString::number(photoNumber);
}

QString AppLocalizations::annotationNumber(qint64 number) const
{
    return pick(QStringLiteral("Annotatie "), QStringLiteral("Annotation ")) + QString::number(number);
}

QString AppLocalizations::addCategory(const QString& category) const
{
    // Dutch puts the verb after the category and English before it, so a translated prefix alone
    // wouldn't do. The category itself is inserted untranslated.
    return isNl() ? category + QStringLiteral(" toevoegen") : QStringLiteral("Add ") + category;
}

QString AppLocalizations::editCategory(const QString& category) const
{
    return isNl() ? category + QStringLiteral(" wijzigen") : QStringLiteral("Edit ") + category;
}

QString AppLocalizations::valuePrefix(const QString& value) const
{
    return pick(QStringLiteral("Waarde: "), QStringLiteral("Value: ")) + value;
}

QString AppLocalizations::deleteAllStandardsTitle(const QString& category) const
{
    // The category falls in the middle of the Dutch title but at the end of the English one.
    return isNl() ? QStringLiteral("Alle items in ") + category + QStringLiteral(" verwijderen")
                  : QStringLiteral("Delete all items in ") + category;
}

QString AppLocalizations::deleteAllStandardsConfirm(qint64 count, const QString& category) const
{
    const QString n = QString::number(count);
    // Plus binds tighter than the conditional, so each branch is a whole sentence and the text
    // after the category needs no parentheses.
    return isNl() ? QStringLiteral("Weet u zeker dat u alle ") + n + QStringLiteral(" items in ") + category
                        + QStringLiteral(" wilt verwijderen? Dit kan niet ongedaan worden gemaakt.")
                  : QStringLiteral("Are you sure you want to delete all ") + n + QStringLiteral(" items in ") + category
                        + QStringLiteral("? This cannot be undone.");
}

QString AppLocalizations::deleteAllStandardsEverywhereConfirm(qint64 count) const
{
    const QString n = QString::number(count);
    return isNl() ? QStringLiteral("Weet u zeker dat u alle ") + n
                        + QStringLiteral(
                            " standaarden in alle categorieën wilt verwijderen? Dit kan niet ongedaan worden gemaakt.")
                  : QStringLiteral("Are you sure you want to delete all ") + n
                        + QStringLiteral(" standards across all categories? This cannot be undone.");
}

QString AppLocalizations::deleteAllReportTemplatesConfirm(qint64 count) const
{
    const QString n = QString::number(count);
    return isNl() ? QStringLiteral("Weet u zeker dat u alle ") + n
                        + QStringLiteral(" rapport teksten wilt verwijderen? Dit kan niet ongedaan worden gemaakt.")
                  : QStringLiteral("Are you sure you want to delete all ") + n
                        + QStringLiteral(" report texts? This cannot be undone.");
}

QString AppLocalizations::deleteInspectorConfirm(const QString& name) const
{
    // The quotes are the same in both languages, so they are put around the name once, before the
    // sentence is chosen.
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    return isNl() ? QStringLiteral("Weet u zeker dat u ") + quoted + QStringLiteral(" wilt verwijderen?")
                  : QStringLiteral("Are you sure you want to delete ") + quoted + QLatin1Char('?');
}

QString AppLocalizations::importResult(qint64 added, qint64 updated, qint64 skipped) const
{
    // These two lines appear even when their counts are zero.
    QString text = QString::number(added) + pick(QStringLiteral(" nieuw toegevoegd\n"), QStringLiteral(" added\n"))
                   + QString::number(updated) + pick(QStringLiteral(" bijgewerkt"), QStringLiteral(" updated"));
    // The newline comes with the optional line, so the text never ends in an empty one. Counts 3,
    // 1, 0 give "3 nieuw toegevoegd" and "1 bijgewerkt"; with 2 skipped, a third line "2
    // overgeslagen (onbekende categorie)" follows.
    if (skipped > 0)
        text += QLatin1Char('\n') + QString::number(skipped)
                + pick(QStringLiteral(" overgeslagen (onbekende categorie)"),
                       QStringLiteral(" skipped (unknown category)"));
    return text;
}

QString AppLocalizations::companyImportResult(bool companyChanged, qint64 inspectorsAdded, qint64 inspectorsUpdated,
                                              qint64 instrumentsAdded, qint64 instrumentsUpdated,
                                              bool layoutChanged) const
{
    // There are four lines in a fixed order, whatever the import did: company, inspectors,
    // instruments, layout. Parts without changes are reported too, as "niet gewijzigd" or with
    // zero counts.
    const QStringList lines = {
        companyChanged
            ? pick(QStringLiteral("Bedrijfsinformatie bijgewerkt"), QStringLiteral("Company information updated"))
            : pick(QStringLiteral("Bedrijfsinformatie niet gewijzigd"),
                   QStringLiteral("Company information unchanged")),
        QString::number(inspectorsAdded)
            + pick(QStringLiteral(" inspecteur(s) toegevoegd, "), QStringLiteral(" inspector(s) added, "))
            + QString::number(inspectorsUpdated) + pick(QStringLiteral(" bijgewerkt"), QStringLiteral(" updated")),
        QString::number(instrumentsAdded)
            + pick(QStringLiteral(" meetinstrument(en) toegevoegd, "),
                   QStringLiteral(" measuring instrument(s) added, "))
            + QString::number(instrumentsUpdated) + pick(QStringLiteral(" bijgewerkt"), QStringLiteral(" updated")),
        layoutChanged
            ? pick(QStringLiteral("Titelpagina-layout bijgewerkt"), QStringLiteral("Title page layout updated"))
            : pick(QStringLiteral("Titelpagina-layout niet gewijzigd"), QStringLiteral("Title page layout unchanged")),
    };
    return lines.join(QLatin1Char('\n'));
}

std::vector<AppLocalizations::Entry> AppLocalizations::catalogue()
{
    // Each entry pairs the getter's name, turned into a string by the preprocessor, with its
    // texts. A DOVALEK_TEXT_NL entry has no English, so the Dutch text fills both places and the
    // last member is set to true. Aliases are left out. The macros are undefined after the
    // includes because aliases() gives two of them other bodies.
    return {
#define DOVALEK_TEXT(getter, nl, en) {#getter, QStringLiteral(nl), QStringLiteral(en)},
#define DOVALEK_TEXT_NL(getter, nl) {#getter, QStringLiteral(nl), QStringLiteral(nl), true},
#define DOVALEK_ALIAS(getter, other)
#include "app/l10n/area_texts.def"
#include "app/l10n/handleiding_texts.def"
#undef DOVALEK_TEXT
#undef DOVALEK_TEXT_NL
#undef DOVALEK_ALIAS
    };
}

std::vector<std::pair<const char*, const char*>> AppLocalizations::aliases()
{
    // The reverse of the first pass: texts vanish and each alias yields its own name and the name
    // it refers to. Both are string literals, so the pointers stay valid for the whole run and the
    // caller frees nothing.
    return {
#define DOVALEK_TEXT(getter, nl, en)
#define DOVALEK_ALIAS(getter, other) {#getter, #other},
#include "app/l10n/area_texts.def"
#undef DOVALEK_TEXT
#undef DOVALEK_ALIAS
    };
}

} // namespace dovalek
