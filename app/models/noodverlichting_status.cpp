/*
 * Picks a status colour by exact, case-sensitive comparison, so "r" or an empty text gives green.
 */
#include "app/models/noodverlichting_status.h"

namespace dovalek {

QColor noodverlichtingStatusColor(const QString& status)
{
    if (status == u"R")
        return QColor(0xF4, 0x43, 0x36);
    if (status == u"O")
        return QColor(0xFF, 0x98, 0x00);
    return QColor(0x4C, 0xAF, 0x50);
}

} // namespace dovalek
