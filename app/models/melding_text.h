#pragma once

#include "app/models/final_assessment.h"

#include <QString>

#include <optional>

namespace dovalek {

// The texts the dangerous-situation page starts from.
class MeldingText {
public:
    struct Signatory {
        QString name;
        QString signature;
        bool operator==(const Signatory&) const = default;
    };
    // Name and signature of one person: signatory 1 when naam1 is set, else
    // signatory 2 when naam2 is set (even without a signature); without any
    // name, no name and the first signature there is.
    static Signatory signatory(const std::optional<FinalAssessment>& assessment);

    struct Values {
        QString date;
        QString street;
        QString place;
        QString company;
    };
    // "[HUIDIGE DATUM]", "[INSPECTIE ADRES]", "[INSPECTIE PLAATS]" and
    // "[INSPECTIE BEDRIJF]" replaced in one pass: a value put in is not
    // searched again.
    static QString fillPlaceholders(const QString& text, const Values& values);
    // The message used when the report template has none.
    static QString builtIn(const Values& values);
};

} // namespace dovalek
