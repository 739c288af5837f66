/*
 * Chooses a Dutch text by the reader's error code, so Qt's English wording stays out of it.
 */
#include "app/platform/xml_reader_problem.h"

#include <QXmlStreamReader>

namespace dovalek {

QString xmlReaderProblem(const QXmlStreamReader& reader)
{
    switch (reader.error()) {
    case QXmlStreamReader::NoError: return {};
    case QXmlStreamReader::NotWellFormedError: return QStringLiteral("het XML is niet goed opgebouwd");
    case QXmlStreamReader::PrematureEndOfDocumentError: return QStringLiteral("het XML houdt te vroeg op");
    case QXmlStreamReader::UnexpectedElementError: return QStringLiteral("een onverwacht element");
    case QXmlStreamReader::CustomError: break;
    }
    // A CustomError gets here; errorString() is then the text given to raiseError().
    return reader.errorString();
}

} // namespace dovalek
