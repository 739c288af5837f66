/*
 * Keeps the marks and the selected id together and announces changes by signals. All changes of
 * the selection pass through select(), also the one after a reload.
 */
#include "app/screens/defects/annotation_document.h"

namespace dovalek {

AnnotationDocument::AnnotationDocument(QObject* parent)
    : QObject(parent)
{
}

void AnnotationDocument::setAnnotations(std::vector<DefectAnnotation> annotations)
{
    annotations_ = std::move(annotations);
    Q_EMIT annotationsReset();
    // Checked after the reset signal, so listeners have the new list before they hear that the
    // selection is gone.
    if (selected_ && !annotation(*selected_))
        select(std::nullopt);
}

// The pointer goes into annotations_ and is invalid after the next setAnnotations().
const DefectAnnotation* AnnotationDocument::annotation(std::int64_t id) const
{
    for (const DefectAnnotation& a : annotations_) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

std::optional<int> AnnotationDocument::indexOf(std::optional<std::int64_t> id) const
{
    if (!id)
        return std::nullopt;
    for (std::size_t i = 0; i < annotations_.size(); ++i) {
        if (annotations_[i].id == id)
            return int(i);
    }
    return std::nullopt;
}

void AnnotationDocument::select(std::optional<std::int64_t> id)
{
    // An unknown id clears the selection.
    if (id && !annotation(*id))
        id.reset();
    if (id == selected_)
        return;
    const std::optional<std::int64_t> before = selected_;
    selected_ = id;
    if (before)
        Q_EMIT changed(*before);
    if (selected_)
        Q_EMIT changed(*selected_);
    Q_EMIT selectionChanged(selected_);
}

} // namespace dovalek
