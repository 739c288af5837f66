#pragma once

#include "app/models/company_details.h"
#include "app/models/general_data.h"
#include "app/models/title_page.h"
#include "app/pdf/block.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace dovalek {

// The cover of the inspection report: up to nine layers (background, photo,
// texts, certification logo) placed by the eight layout blocks of the title
// page, each given by its centre and size as fractions of the page.
class ReportTitlePage {
public:
    // The box of a block, in points from the page's top-left corner.
    static QRectF blockRect(double x, double y, double w, double h);

    // One page-sized block for a full-bleed page. Missing image files are left
    // out; a file that exists but is no image throws AppException.
    static BlockPtr build(const std::optional<CompanyDetails>& company, const std::optional<GeneralData>& general,
                          const std::optional<TitlePage>& titlePage);
    // The background image: the title page's own, else the company's.
    static std::optional<QString> backgroundPath(const std::optional<CompanyDetails>& company,
                                                 const std::optional<TitlePage>& titlePage);
};

} // namespace dovalek
