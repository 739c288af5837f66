#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The final judgement, the next inspection and the two signatories of one
// inspection, one row of `final_assessment`.
struct FinalAssessment {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString eindbeoordeling;
    QString volgendInspectie;
    QString naam1;
    QString functie1;
    QString datum1;
    QString handtekening1; // PNG in standard Base64, empty when not signed
    QString naam2;
    QString functie2;
    QString datum2;
    QString handtekening2;

    static FinalAssessment fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const FinalAssessment&) const = default;
};

} // namespace dovalek
