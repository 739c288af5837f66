#pragma once

#include "app/models/defect.h"
#include "app/models/general_data.h"
#include "app/models/inspection_detail.h"
#include "app/models/solar_installation.h"
#include "app/models/switchboard.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dovalek {

// Reads the inspection XML document that XmlExportService writes into records,
// in memory, before anything is stored. The reader streams: it keeps only the
// values it takes over, and it refuses what no export ever contains and what
// would make it run away (a DTD or entity declaration, an entity reference,
// absurd nesting, absurd numbers of elements, attributes or records) with an AppException
// that says so. A document that is not well-formed fails with the parser's
// position and reason.
class InspectionXmlReader {
public:
    static constexpr int maxDepth = 32;
    static constexpr int maxElements = 500'000;
    static constexpr int maxRecords = 50'000;
    static constexpr int maxChecklistLines = 500;
    // Attributes of one element; the export writes one at most.
    static constexpr int maxAttributes = 64;

    // The title page's four texts, the only part of it that is taken over.
    struct TitleTexts {
        QString title;
        QString inspectionDate;
        QString identificationCode;
        QString projectNumber;
    };

    // The sections found in the document; a section that is absent stays empty.
    // The records carry no ids and inspection id 0.
    struct Content {
        std::optional<TitleTexts> titlePage;
        std::optional<GeneralData> generalData;
        std::optional<InspectionDetail> inspectionDetail;
        std::vector<Switchboard> switchboards;
        std::vector<SolarInstallation> solarInstallations;
        std::vector<Defect> defects;
    };

    // The document as UTF-8 bytes (a byte-order mark is allowed); bytes that
    // are no UTF-8 fail instead of being stored as replacement characters.
    static Content read(QByteArrayView document);
    // The same document pulled piece by piece until an empty piece, so that it
    // never has to be held whole.
    static Content read(const std::function<QByteArray()>& nextPiece);

    // A whole number in decimal with an optional sign; nothing for any other text.
    static std::optional<std::int64_t> wholeNumber(const QString& text);
};

} // namespace dovalek
