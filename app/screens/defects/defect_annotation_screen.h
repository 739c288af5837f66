#pragma once

#include "app/models/annotation_gestures.h"
#include "app/models/defect_annotation.h"
#include "app/ui/data_page.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace dovalek {

class AnnotationDocument;
class AnnotationListRow;
class DefectPhotoAnnotator;
class SegmentedSelector;

// One photo of a defect with its numbered marks: the canvas, a tool strip while
// editing and the list of marks. Every change is written at once through the
// database queue and the marks are read again; there is nothing to save.
class DefectAnnotationScreen : public DataPage {
    Q_OBJECT
public:
    static constexpr int listMaxHeight = 200;
    static constexpr int photoPlaceholderHeight = 300;

    struct Data {
        std::vector<DefectAnnotation> annotations;
        std::int64_t nextNumber = 1;
    };

    DefectAnnotationScreen(std::int64_t defectId, int photoNumber, const QString& photoPath,
                           const QString& classification, QWidget* parent = nullptr);

    AnnotationDocument* document() const { return document_; }
    DefectPhotoAnnotator* canvas() const { return canvas_; }
    bool showsPhotoPlaceholder() const;
    SegmentedSelector* toolSelector() const { return tools_; }
    QToolButton* modeAction() const { return modeAction_; }
    QWidget* toolStrip() const { return toolStrip_; }
    QLabel* hint() const { return hint_; }
    QScrollArea* list() const { return list_; }
    AnnotationListRow* row(std::int64_t id) const;
    bool isEditing() const { return editing_; }
    AnnotationShape tool() const { return tool_; }
    // The number the next mark gets, as last read.
    std::int64_t nextNumber() const { return nextNumber_; }

    void setEditing(bool editing);
    void setTool(AnnotationShape tool);
    // A drawn shape (fractions): asks for its label, then stores it.
    void addAnnotation(QPointF start, QPointF end, const QString& shape);
    void editLabel(std::int64_t id);
    void deleteAnnotation(std::int64_t id);

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    // A write ended, with success or with a failure.
    void written();

private:
    void apply(Data data, std::optional<std::int64_t> select);
    void reloadSelecting(std::optional<std::int64_t> select);
    void write(std::function<std::optional<std::int64_t>()> job);
    // A dialog stored the change itself: reload, selecting `select`, and report it written.
    void afterStored(std::optional<std::int64_t> select);
    void storeChange(const DefectAnnotation& changed);
    void rebuildList();
    void fitList();
    void updateSelection();
    void updateStrip();

    const std::int64_t defectId_;
    const int photoNumber_;
    const QString photoPath_;
    const QString classification_;
    AnnotationDocument* document_ = nullptr;
    DefectPhotoAnnotator* canvas_ = nullptr;
    // The grey placeholder with a spinner until the photo has decoded, then the canvas.
    QStackedWidget* photoStack_ = nullptr;
    QWidget* photoSpinner_ = nullptr;
    QWidget* toolStrip_ = nullptr;
    QLabel* hint_ = nullptr;
    SegmentedSelector* tools_ = nullptr;
    QToolButton* modeAction_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* rowsHost_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<AnnotationListRow*> rowWidgets_;
    bool editing_ = true;
    AnnotationShape tool_ = AnnotationShape::Rectangle;
    std::int64_t nextNumber_ = 1;
};

} // namespace dovalek
