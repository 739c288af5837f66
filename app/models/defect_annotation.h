#pragma once

#include "app/models/row.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace dovalek {

// One mark on a defect photo, one row of `defect_annotations`. The geometry is in
// fractions of the photo as shown, from its top-left corner: for "rect" (x, y) is
// the top-left corner and width, height the size; for the arrows (x, y) is the
// start point and (width, height) the signed vector to the end point.
struct DefectAnnotation {
    std::optional<std::int64_t> id;
    std::int64_t defectId = 0;
    std::int64_t photoNumber = 0; // 1 or 2
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    QString label;
    QString color = QStringLiteral("Ge"); // classification code
    std::int64_t orderNumber = 1; // number within the defect, both photos together
    QString shape = QStringLiteral("rect"); // "rect", "arrow" or "double_arrow"

    static DefectAnnotation fromMap(const Row& row);
    Row toMap() const;

    // The mark's rectangle on a photo shown at the given size.
    QRectF getDisplayRect(const QSizeF& shown) const;
    // The start and end point of an arrow on a photo shown at the given size.
    QPointF getStartOffset(const QSizeF& shown) const;
    QPointF getEndOffset(const QSizeF& shown) const;

    // The on-screen colour of a classification code; other codes look like "Ge".
    static QColor getColorForClassification(QStringView code);

    bool operator==(const DefectAnnotation&) const = default;
};

} // namespace dovalek
