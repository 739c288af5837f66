#pragma once

#include "app/models/bijlage.h"
#include "app/models/company_details.h"
#include "app/models/defect.h"
#include "app/models/defect_annotation.h"
#include "app/models/final_assessment.h"
#include "app/models/general_data.h"
#include "app/models/inspection_detail.h"
#include "app/models/measurement_instrument.h"
#include "app/models/report_template.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_string_measurement.h"
#include "app/models/steekproef_item.h"
#include "app/models/switchboard.h"
#include "app/models/tekening.h"
#include "app/models/tekening_pin.h"
#include "app/models/title_page.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace dovalek {

// Everything one inspection report is made of, read before any page is laid
// out. Id-keyed maps hold an entry only where something was found.
struct ReportData {
    std::int64_t inspectionId = 0;
    std::optional<TitlePage> titlePage;
    std::optional<CompanyDetails> company;
    std::optional<GeneralData> general;
    std::optional<InspectionDetail> detail;
    std::vector<Switchboard> switchboards;
    std::vector<SolarInstallation> solarInstallations;
    std::map<std::int64_t, std::vector<SolarInverter>> invertersByInstallation;
    std::map<std::int64_t, std::vector<SolarStringMeasurement>> stringsByInverter;
    std::vector<Defect> defects;
    std::optional<FinalAssessment> finalAssessment;
    std::vector<MeasurementInstrument> instruments;
    std::vector<SteekproefItem> steekproef;
    std::vector<Tekening> tekeningen;
    std::map<std::int64_t, std::vector<TekeningPin>> pinsByTekening;
    std::map<std::int64_t, QByteArray> imageByTekening;
    std::map<std::int64_t, std::vector<QByteArray>> pagesByTekening; // PNG, one per PDF page
    std::map<std::int64_t, std::vector<DefectAnnotation>> annotationsByDefect;
    std::map<std::int64_t, QString> herstelTokens;
    std::vector<Bijlage> bijlagen;
    std::map<std::int64_t, std::vector<QByteArray>> pagesByBijlage; // PNG, one per PDF page
    std::vector<ReportTemplate> reportTemplates; // read only when the annex needs them
    std::optional<QByteArray> headerLogo;
    // What the gathering could not use (a drawing or attachment that cannot be
    // rendered), shown to the inspector once the report is ready.
    QStringList omitted;
};

} // namespace dovalek
