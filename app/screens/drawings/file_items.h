#pragma once

#include "app/models/bijlage.h"
#include "app/models/tekening.h"
#include "app/ui/register_item.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

class AppLocalizations;

// How the drawings and attachments lists show their records, and the rows an
// added file becomes. Pure: tested without widgets.

// The type icon, the name or "(naamloos)", the type in capitals ("PDF", "JPEG").
RegisterItem tekeningItem(const Tekening& tekening, const AppLocalizations& texts);
std::vector<RegisterItem> tekeningItems(const std::vector<Tekening>& tekeningen, const AppLocalizations& texts);
// "PDF" until the page count is known, then "PDF · 1 pagina" or "PDF · n pagina's".
RegisterItem bijlageItem(const Bijlage& bijlage, std::optional<int> pageCount, const AppLocalizations& texts);

// The picked file's extension in lower case without dots ("PDF" -> "pdf").
QString pickedFileExtension(const QString& pickedPath);
// The row of a drawing added from `pickedPath` and copied to `copyPath`: named
// after the picked file without its extension, type "pdf" for a PDF and
// "jpeg" for every image.
Tekening tekeningForFile(std::int64_t inspectionId, const QString& pickedPath, const QString& copyPath);
Bijlage bijlageForFile(std::int64_t inspectionId, const QString& pickedPath, const QString& copyPath);

} // namespace dovalek
