#pragma once

#include <QColor>
#include <QString>

namespace dovalek {

// The colour of an emergency-lighting fitting's status, one for the register,
// the editor and the PDF: red for "R", orange for "O", green for any other.
QColor noodverlichtingStatusColor(const QString& status);

} // namespace dovalek
