/*
 * Joins the given location levels into one text and folds texts for comparison; "Hal", "" and "K2"
 * give "Hal K2", without a doubled blank.
 */
#include "app/models/location_text.h"

#include <QStringList>

namespace dovalek {

QString LocationText::full(const QString& location, const QString& locationA, const QString& locationB)
{
    QStringList parts;
    for (const QString* level : {&location, &locationA, &locationB}) {
        if (!level->isEmpty())
            parts.append(*level);
    }
    return parts.join(u' ');
}

QString LocationText::normalized(const QString& text)
{
    return text.trimmed().toLower();
}

} // namespace dovalek
