#pragma once

#include "app/models/defect_annotation.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace dovalek {

// One mark in the annotation screen's list: its number on a badge in its own
// colour, its label (or the grey "Geen label"), and while editing a pencil and
// a red bin. A click on the row selects the mark.
class AnnotationListRow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnnotationListRow)
public:
    static constexpr int badgeRadius = 14;

    explicit AnnotationListRow(const DefectAnnotation& annotation, QWidget* parent = nullptr);

    std::int64_t id() const { return annotation_.id.value_or(0); }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setEditing(bool editing);
    QLabel* labelText() const { return label_; }
    QToolButton* editButton() const { return edit_; }
    QToolButton* deleteButton() const { return delete_; }

Q_SIGNALS:
    void clicked(std::int64_t id);
    void editRequested(std::int64_t id);
    void deleteRequested(std::int64_t id);

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    DefectAnnotation annotation_;
    QLabel* label_ = nullptr;
    QToolButton* edit_ = nullptr;
    QToolButton* delete_ = nullptr;
    bool selected_ = false;
};

} // namespace dovalek
