#pragma once

#include <QString>

class QXmlStreamReader;

namespace dovalek {

// What a QXmlStreamReader found wrong, in Dutch: its own text is English and
// never reaches the user. A problem raised by our own code keeps its words.
QString xmlReaderProblem(const QXmlStreamReader& reader);

} // namespace dovalek
