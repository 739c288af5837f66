#pragma once

#include "app/models/company_details.h"
#include "app/models/defect.h"
#include "app/models/general_data.h"
#include "app/models/title_page.h"
#include "app/pdf/pdf_document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// What the two pages of the report of one dangerous situation are made from.
struct MeldingPagesInput {
    std::optional<CompanyDetails> company;
    Defect defect;
    std::int64_t displayNumber = 0;
    std::optional<GeneralData> general;
    QString inspectorSignature; // Base64 of a PNG; empty: no signature
    QString customerSignature;
    QString message;
    QString inspectorName;
    QString customerName;
    std::optional<TitlePage> titlePage;
    QString installatieverantwoordelijkeNaam;
    QString installatieverantwoordelijkeTelefoon;
    QString opmerkingen;
    std::optional<QByteArray> headerLogo; // the company logo file's bytes, when there is one
};

// The report of a dangerous situation at one defect: page 1 names the parties
// and carries the message, page 2 shows the defect, remarks, date, names and
// signatures. Each page is a run of its own that continues on a further page
// rather than cutting text off.
class ReportMeldingPages {
public:
    // Content stands this far from every edge of the coloured page.
    static constexpr double kMargin = 28.0;
    static double contentWidth();

    // The runs of page 1 and page 2, in order. What could not be used (a
    // signature that is no image) is named in `omitted`.
    static std::vector<PdfDocument::Run> build(const MeldingPagesInput& in, QStringList& omitted);
};

} // namespace dovalek
