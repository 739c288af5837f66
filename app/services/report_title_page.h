#pragma once

#include "app/pdf/block.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace dovalek {

// The cover of the inspection report: up to nine layers (background, photo,
// texts, certification logo) placed by the eight layout blocks of the title
// page. The input names the stored fields the page uses, so that the report
// builder fills it from the title page, company details and general data.
class ReportTitlePage {
public:
    // A block's centre (x, y) and size (w, h) as fractions of the page.
    struct Frame {
        double x = 0.5;
        double y = 0.5;
        double w = 0.0;
        double h = 0.0;

        QRectF rect() const;
    };

    struct Layout {
        Frame title{0.5, 0.15, 0.8, 0.1};
        Frame photo{0.5, 0.5, 0.6, 0.35};
        Frame date{0.5, 0.78, 0.7, 0.065};
        Frame code{0.5, 0.86, 0.7, 0.065};
        Frame project{0.5, 0.93, 0.7, 0.065};
        Frame subtitle{0.5, 0.26, 0.7, 0.07};
        Frame logo{0.82, 0.07, 0.3, 0.12};
        Frame addressName{0.5, 0.72, 0.7, 0.065};
    };

    struct TitlePageFields {
        QString title;
        QString subtitle;
        std::optional<QString> photoPath;
        std::optional<QString> logoTitelpaginaPath;
        QString inspectionDate;
        QString inspectionDateEnd;
        QString identificationCode;
        QString projectNumber;
        Layout layout;
        bool showSciosLogo = true;
        bool dateColorWhite = false;
        bool codeColorWhite = false;
        bool projectColorWhite = false;
    };

    struct CompanyFields {
        std::optional<QString> logoTitelpaginaPath;
        std::optional<QString> logoSciosPath;
    };

    struct Input {
        std::optional<TitlePageFields> titlePage;
        std::optional<CompanyFields> company;
        std::optional<QString> inspectionAddressName; // none: no general data
    };

    // One page-sized block for a full-bleed page. Missing image files are left
    // out; a file that exists but is no image throws AppException.
    static BlockPtr build(const Input& input);
    // The background image: the title page's own, else the company's.
    static std::optional<QString> backgroundPath(const Input& input);
};

} // namespace dovalek
