#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The standard texts of one report type, one row of `report_templates`.
struct ReportTemplate {
    std::optional<std::int64_t> id;
    QString typeRapport; // the template's key, compared exactly
    QString rapporttitel;
    QString subtitel;
    QString inleiding; // may hold introduction placeholders
    QString tekstRapportVerklaring;
    QString herstelVerklaring;
    QString visueleInspectieTitel;
    QString visueleInspectie;
    QString visueleInspectieToelichting;
    QString metingenTitel;
    QString metingen;
    QString metingenToelichting;
    QString aanvullendOnderzoekTitel;
    QString aanvullendOnderzoek;
    QString aanvullendOnderzoekToelichting;
    QString lijst4Titel;
    QString lijst4;
    QString lijst4Toelichting;
    QString vinklijstAfkeuringscriteria;
    QString inspectieUitgevoerdVolgens;
    QString elektrischMaterieelGetoetst;
    QString inleidingToelichting;
    QString volgendInspectie;
    QString eindbeoordelingOke;
    QString meldingGevaarlijkeSituatie; // text of the dangerous-situation report, with its placeholders

    static ReportTemplate fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const ReportTemplate&) const = default;
};

} // namespace dovalek
