#pragma once

#include "app/models/defect_annotation.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// The marks of one defect photo as last loaded, and the selected mark, held by
// its id: a reload never leaves the selection on another mark.
class AnnotationDocument : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnnotationDocument)
public:
    explicit AnnotationDocument(QObject* parent = nullptr);

    const std::vector<DefectAnnotation>& annotations() const { return annotations_; }
    // Replaces the marks; a selected mark that is gone is no longer selected.
    void setAnnotations(std::vector<DefectAnnotation> annotations);
    const DefectAnnotation* annotation(std::int64_t id) const;
    std::optional<int> indexOf(std::optional<std::int64_t> id) const;

    std::optional<std::int64_t> selectedId() const { return selected_; }
    void select(std::optional<std::int64_t> id);

Q_SIGNALS:
    // One mark changed how it looks (its selection).
    void changed(std::int64_t id);
    // The whole list was replaced.
    void annotationsReset();
    void selectionChanged(std::optional<std::int64_t> id);

private:
    std::vector<DefectAnnotation> annotations_;
    std::optional<std::int64_t> selected_;
};

} // namespace dovalek
