#pragma once

#include "app/models/defect.h"
#include "app/models/defect_annotation.h"
#include "app/pdf/block.h"
#include "app/pdf/pdf_document.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace dovalek {

// The findings pages every document that reports defects ends with, and the
// pieces of a defect that the other documents show too: its heading with the
// classification badge, its annotated photos, its repair QR code and the
// overview table.
class ReportFindings {
public:
    struct Inputs {
        const std::vector<Defect>& defects;
        const std::map<std::int64_t, std::vector<DefectAnnotation>>& annotationsByDefect;
        const std::optional<QByteArray>& headerLogo; // none: pages without logo
        const std::map<std::int64_t, QString>& herstelTokens;
        std::optional<QString> webDomain; // the company's repair web-form domain
    };

    // Appends the findings pages: photo defects two to a page, the others four,
    // the two kinds never on one page. Photos that cannot be used are named in
    // `omitted`. Throws FormatError when the domain is no valid authority.
    static void addDefectPhotoPages(PdfDocument& doc, const Inputs& in, QStringList& omitted);

    // True when photo 1 or photo 2 is set and its file exists now.
    static bool isPhotoDefect(const Defect& defect);
    // `defect_number` when set, otherwise the 1-based position in the list.
    static std::int64_t displayNumber(const Defect& defect, std::size_t index);

    static BlockPtr classificationSubTitle(const QString& code, const QString& location, std::int64_t number);
    static QString defectLocationDashed(const Defect& defect);
    // The badge colours of a classification code: circle fill and text.
    static QColor badgeFill(const QString& code);
    static QColor badgeText(const QString& code);

    // The repair web-form address of a token; throws FormatError when the
    // domain is no valid authority.
    static QString herstelUrl(const QString& domain, const QString& token);
    // The 50 x 50 pt QR code of that address, or an empty 0 x 0 block when
    // domain or token is missing or empty.
    static BlockPtr herstelQrCode(const std::optional<QString>& domain, const std::optional<QString>& token);

    // One photo with its marks: fitted into the cell's width and 180 pt, at the
    // cell's top-left; the marks are fractions of the printed photo.
    static BlockPtr defectPhoto(const QString& path, const std::vector<DefectAnnotation>& annotations);
    static QColor pdfColorForPin(const QString& code);
    static bool isPdfArrow(const DefectAnnotation& annotation);

    // The annotations of one photo (1 or 2) of a defect, in stored order.
    static std::vector<DefectAnnotation>
    annotationsOf(const std::map<std::int64_t, std::vector<DefectAnnotation>>& byDefect, const Defect& defect,
                  int photoNumber);

    // The overview table "#", "Locatie", "Klasse", "Omschrijving".
    static BlockPtr defectsTable(const std::vector<Defect>& defects);
};

} // namespace dovalek
