/*
 * Picks the signatory and prepares the message for the dangerous-situation page. The functions
 * work from their arguments and do not call one another; fillPlaceholders fills a given text,
 * while builtIn composes a fixed one from the same kind of Values.
 */
#include "app/models/melding_text.h"

#include <QRegularExpression>

namespace dovalek {

MeldingText::Signatory MeldingText::signatory(const std::optional<FinalAssessment>& assessment)
{
    if (!assessment)
        return {};
    const FinalAssessment& a = *assessment;
    // Name and signature come from the same person: with naam1 set, an empty handtekening1 stays
    // empty and is not replaced by handtekening2.
    if (!a.naam1.isEmpty())
        return {a.naam1, a.handtekening1};
    if (!a.naam2.isEmpty())
        return {a.naam2, a.handtekening2};
    return {QString(), a.handtekening1.isEmpty() ? a.handtekening2 : a.handtekening1};
}

QString MeldingText::fillPlaceholders(const QString& text, const Values& values)
{
    // Matching is case-sensitive and needs the brackets; other bracketed text stays as it is. The
    // last else below stands for the fourth name, so a name added here needs its own branch.
    static const QRegularExpression placeholder(
        QStringLiteral(R"(\[(HUIDIGE DATUM|INSPECTIE ADRES|INSPECTIE PLAATS|INSPECTIE BEDRIJF)\])"));
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one. In "Op [HUIDIGE DATUM] om" the
        // match runs from 3 to 18, so "Op " is copied, then the date, and copying resumes at 18.
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QStringView name = m.capturedView(1);
        if (name == u"HUIDIGE DATUM")
            out += values.date;
        else if (name == u"INSPECTIE ADRES")
            out += values.street;
        else if (name == u"INSPECTIE PLAATS")
            out += values.place;
        else
            out += values.company;
        from = m.capturedEnd();
    }
    // Without a match this is the whole text.
    out += QStringView(text).mid(from);
    return out;
}

QString MeldingText::builtIn(const Values& values)
{
    QString text = QStringLiteral("Op d.d. ") + values.date + QStringLiteral(" heeft onze inspecteur");
    if (!values.street.isEmpty())
        text += QStringLiteral(" op de locatie ") + values.street;
    text += QStringLiteral(" de onderstaande gevaarlijke situatie geconstateerd.\n\n");
    text += QStringLiteral("De contactpersoon neemt ter kennisgeving aan en is verantwoordelijke voor opvolging van de "
                           "bovengenoemde gevaarlijke situatie zodat de situatie wordt opgelost.");
    if (!values.company.isEmpty())
        text += QStringLiteral("\n\nMail direct naar ") + values.company
                + QStringLiteral(" t.a.v. de inspectieverantwoordelijke en naar de contactpersoon.");
    return text;
}

} // namespace dovalek
