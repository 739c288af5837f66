#pragma once

#include "app/models/bijlage.h"
#include "app/models/defect.h"
#include "app/models/final_assessment.h"
#include "app/models/general_data.h"
#include "app/models/inspection_detail.h"
#include "app/models/measurement_instrument.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_string_measurement.h"
#include "app/models/steekproef_item.h"
#include "app/models/switchboard.h"
#include "app/models/tekening.h"
#include "app/models/tekening_pin.h"
#include "app/pdf/block.h"
#include "app/pdf/pdf_document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace dovalek {

// The sections of the inspection report, each as the list of blocks of its
// flowing section. Image files that are missing are left out and named in
// `omitted`, so that the inspector learns what the report lacks.
class ReportSections {
public:
    explicit ReportSections(QStringList& omitted)
        : omitted_(omitted)
    {
    }

    std::vector<BlockPtr> generalData(const std::vector<MeasurementInstrument>& instruments,
                                      const GeneralData& general) const;
    std::vector<BlockPtr> inspectionDetails(const InspectionDetail& detail,
                                            const std::vector<SteekproefItem>& steekproef) const;
    std::vector<BlockPtr> finalAssessment(const FinalAssessment& assessment, const std::vector<Defect>& defects) const;
    BlockPtr switchboardBlock(const Switchboard& board) const;
    std::vector<BlockPtr>
    solarInstallation(const SolarInstallation& installation, const std::vector<SolarInverter>& inverters,
                      const std::map<std::int64_t, std::vector<SolarStringMeasurement>>& stringsByInverter) const;
    std::vector<BlockPtr> drawing(const Tekening& tekening, const std::vector<TekeningPin>& pins,
                                  const std::optional<QByteArray>& image, const std::vector<QByteArray>& pages) const;
    // The cover listing every attachment, then one page per page image.
    void addAttachmentPages(PdfDocument& doc, const std::vector<Bijlage>& bijlagen,
                            const std::map<std::int64_t, std::vector<QByteArray>>& pagesByBijlage,
                            const std::optional<QByteArray>& headerLogo) const;

    // Pieces shared with the other reports.
    static std::vector<MeasurementInstrument> selectedInstruments(const std::vector<MeasurementInstrument>& all,
                                                                  const QString& ids);
    static std::vector<BlockPtr> hoofdschakelaarBlocks(const Switchboard& board);
    static QString switchboardLocationDashed(const Switchboard& board);
    static QString dashed(const QString& a, const QString& b, const QString& c);
    static BlockPtr constateringenTabel(const QStringList& codes);
    static BlockPtr pinsLegendTable(const std::vector<TekeningPin>& pins);

    static constexpr double kDrawingWidth = 515.0;
    static constexpr double kDrawingHeight = 360.0;

private:
    // The paths that are set and whose file exists; a set path without a file
    // is named in omitted_.
    std::vector<QString> existingPhotos(const std::vector<std::optional<QString>>& paths) const;
    BlockPtr photoRow(const std::vector<QString>& paths) const;
    BlockPtr inverterBlock(const SolarInverter& inverter, const std::vector<SolarStringMeasurement>& strings) const;

    QStringList& omitted_;
};

} // namespace dovalek
