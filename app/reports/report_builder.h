#pragma once

#include "app/pdf/pdf_document.h"
#include "app/reports/report_data.h"
#include "app/reports/report_melding_pages.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dovalek {

// Lays out the inspection report from its gathered data, in its fixed page
// order: title page, sections, findings pages, repair statement, the annex of
// every dangerous situation and the attachments.
class ReportBuilder {
public:
    // Everything that was left out (missing photos, unreadable signatures)
    // is added to `omitted`.
    static PdfDocument build(const ReportData& data, QStringList& omitted);

    // The annex inputs, one per "Rd" defect in list order; `today` is "dd-MM-yyyy".
    static std::vector<MeldingPagesInput> dangerInputs(const ReportData& data, const QString& today);
    static QString dangerMessage(const ReportData& data, const QString& today);
};

} // namespace dovalek
