#include "app/db/default_report_templates.h"

namespace dovalek {

const std::vector<Row>& DefaultReportTemplates::all()
{
    static const std::vector<Row> list;
    return list;
}

} // namespace dovalek
