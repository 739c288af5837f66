/*
 * Turns drawing and attachment records into list rows, and a picked file into the record to
 * insert. The functions work on their arguments alone and keep no state. The type that
 * tekeningForFile() writes is what tekeningItem() later reads to choose the icon and subtitle.
 */
#include "app/screens/drawings/file_items.h"

#include "app/l10n/app_localizations.h"

#include <QFileInfo>

namespace dovalek {

namespace {

QString shownName(const QString& naam, const AppLocalizations& t)
{
    return naam.isEmpty() ? t.drawingsUnnamed() : naam;
}

} // namespace

RegisterItem tekeningItem(const Tekening& tekening, const AppLocalizations& texts)
{
    RegisterItem item;
    // A record without an id gets 0.
    item.id = tekening.id.value_or(0);
    item.icon = tekening.bestandType == QLatin1String("pdf") ? IconKind::Document : IconKind::Image;
    item.title = shownName(tekening.naam, texts);
    item.subtitle = tekening.bestandType.toUpper();
    return item;
}

std::vector<RegisterItem> tekeningItems(const std::vector<Tekening>& tekeningen, const AppLocalizations& texts)
{
    std::vector<RegisterItem> items;
    items.reserve(tekeningen.size());
    for (const Tekening& t : tekeningen)
        items.push_back(tekeningItem(t, texts));
    return items;
}

RegisterItem bijlageItem(const Bijlage& bijlage, std::optional<int> pageCount, const AppLocalizations& texts)
{
    RegisterItem item;
    item.id = bijlage.id.value_or(0);
    item.icon = IconKind::Document;
    item.title = shownName(bijlage.naam, texts);
    // An unknown count is not the same as 0, which takes the plural form.
    if (!pageCount)
        item.subtitle = texts.bijlagePdf();
    else if (*pageCount == 1)
        item.subtitle = texts.bijlageOnePage();
    else
        item.subtitle = texts.bijlagePagesStart() + QString::number(*pageCount) + texts.bijlagePagesEnd();
    return item;
}

QString pickedFileExtension(const QString& pickedPath)
{
    // suffix() takes what follows the last dot: "plan.v2.PDF" gives "pdf", and a name without a
    // dot gives an empty string.
    return QFileInfo(pickedPath).suffix().toLower().remove(QLatin1Char('.'));
}

Tekening tekeningForFile(std::int64_t inspectionId, const QString& pickedPath, const QString& copyPath)
{
    Tekening t;
    t.inspectionId = inspectionId;
    // Only the last extension is dropped, so "plan.v2.pdf" is named "plan.v2".
    t.naam = QFileInfo(pickedPath).completeBaseName();
    t.bestandPad = copyPath;
    // The type comes from the picked name, not from the copy: "scan.PNG" becomes "jpeg", and so
    // does a name without an extension.
    t.bestandType = pickedFileExtension(pickedPath) == QLatin1String("pdf") ? QStringLiteral("pdf")
                                                                            : QStringLiteral("jpeg");
    return t;
}

Bijlage bijlageForFile(std::int64_t inspectionId, const QString& pickedPath, const QString& copyPath)
{
    Bijlage b;
    b.inspectionId = inspectionId;
    b.naam = QFileInfo(pickedPath).completeBaseName();
    b.bestandPad = copyPath;
    return b;
}

} // namespace dovalek
