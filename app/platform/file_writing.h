#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace dovalek {

// Writes all of `bytes` to the open file; the text of the failure when it
// cannot, empty when everything was written. A full disk (or quota, or file
// size limit) is named as such ("de schijf is vol"), whatever the system's
// own words, so that the user knows what to do about it.
QString writeWhole(QFile& out, const QByteArray& bytes);

} // namespace dovalek
