#pragma once

#include "app/pdf/pdf_document.h"
#include "app/services/report_data.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dovalek {

// What the dangerous-situation pages of one "Rd" defect are made from.
struct DangerSituationInput {
    const Defect* defect = nullptr;
    std::int64_t displayNumber = 0;
    QString date;    // today, "dd-MM-yyyy"
    QString message; // the template's text with its placeholders filled, or the built-in text
    QString inspectorName;
    QString inspectorSignature;
    QString customerName;
    QString customerSignature;
};

// Lays out the inspection report from its gathered data, in its fixed page
// order. The findings pages and the pages of each dangerous situation come
// from providers that their own code installs; without one the report has
// none of those pages (the annex cover still shows).
class ReportBuilder {
public:
    using FindingsPages = std::function<void(PdfDocument&, const ReportData&, QStringList& omitted)>;
    using DangerPages =
        std::function<std::vector<std::vector<BlockPtr>>(const ReportData&, const DangerSituationInput&, QStringList&)>;

    static void setFindingsPages(FindingsPages provider);
    static void setDangerPages(DangerPages provider);

    // Everything that was left out (missing photos, unreadable signatures)
    // is added to `omitted`.
    static PdfDocument build(const ReportData& data, QStringList& omitted);

    // The annex inputs, one per "Rd" defect in list order; `today` is "dd-MM-yyyy".
    static std::vector<DangerSituationInput> dangerInputs(const ReportData& data, const QString& today);
    static QString dangerMessage(const ReportData& data, const QString& today);
};

} // namespace dovalek
