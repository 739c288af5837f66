#pragma once

#include "app/models/defect_annotation.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace dovalek {

class AnnotatedPhotoView;
class PhotoSlot;

// One of the two photos of a defect in its editor. Without a photo, or with a
// photo without marks, it is the shared photo slot (pick or drop a photo);
// with marks it shows the annotated look, which opens the annotation screen.
// Under a present photo: the annotate button (with the count of marks), a
// check when marked, and the remove button.
class AnnotatablePhoto : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnnotatablePhoto)
public:
    static constexpr double aspectRatio = 4.0 / 3.0;

    AnnotatablePhoto(int photoNumber, QWidget* parent = nullptr);

    int photoNumber() const { return photoNumber_; }
    void setLabel(const QString& label);
    // Reloads the marks when the defect, the path or the classification changed.
    void setPhoto(std::int64_t defectId, const std::optional<QString>& path, const QString& classification);
    void reloadAnnotations();

    bool isPhotoPresent() const;
    bool isAnnotatedLook() const;
    const std::vector<DefectAnnotation>& annotations() const { return annotations_; }
    PhotoSlot* photoSlot() const { return slot_; }
    AnnotatedPhotoView* annotatedView() const { return annotated_; }
    QPushButton* annotateButton() const { return annotate_; }
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void photoChosen(const QString& path);
    void removeRequested();
    void annotateRequested();
    void annotationsLoaded();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void retranslate();

    int photoNumber_;
    std::int64_t defectId_ = 0;
    std::optional<QString> path_;
    QString classification_;
    std::vector<DefectAnnotation> annotations_;
    QLabel* label_ = nullptr;
    PhotoSlot* slot_ = nullptr;
    AnnotatedPhotoView* annotated_ = nullptr;
    QWidget* controls_ = nullptr;
    QPushButton* annotate_ = nullptr;
    QLabel* check_ = nullptr;
    QToolButton* remove_ = nullptr;
    int generation_ = 0;
};

} // namespace dovalek
