#pragma once

#include "app/models/row.h"

#include <vector>

namespace dovalek {

// The ten built-in report templates, written into an empty template table.
// Each entry holds the same 18 columns of report_templates, "" when empty.
class DefaultReportTemplates {
public:
    static const std::vector<Row>& all();
};

} // namespace dovalek
