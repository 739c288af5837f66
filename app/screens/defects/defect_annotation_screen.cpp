/*
 * Shows the marks on one photo and lets the user draw, move, relabel and delete them. The canvas
 * and the rows raise requests, the screen turns these into database jobs, and a fresh read then
 * goes through apply() into the shared AnnotationDocument. The document's signals rebuild the rows
 * and refresh selection and hint, so no handler patches the list itself. Labels are stored from
 * inside their dialog and join the same path through afterStored(). Between reads the next number
 * is a local estimate.
 */
#include "app/screens/defects/defect_annotation_screen.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/defects/annotation_document.h"
#include "app/screens/defects/annotation_list_row.h"
#include "app/screens/defects/defect_photo_annotator.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/readable_ink.h"
#include "app/ui/spinner.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/theme.h"
#include "app/widgets/segmented_selector.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace dovalek {

namespace {

// The next number is asked for by defect, without the photo, while the marks are those of a single
// photo. It therefore can't be worked out from the marks on screen and has to be read along with
// them.
DefectAnnotationScreen::Data readAnnotations(std::int64_t defectId, int photoNumber)
{
    DatabaseService& db = DatabaseService::instance();
    DefectAnnotationScreen::Data data;
    data.annotations = db.getAnnotations(defectId, photoNumber);
    data.nextNumber = db.getNextAnnotationNumber(defectId);
    return data;
}

} // namespace

bool DefectAnnotationScreen::showsPhotoPlaceholder() const
{
    return photoStack_->currentWidget() != canvas_;
}

// The document comes first because the canvas is constructed on it. The photo and the marks are
// requested last, once the widgets and connections that receive them exist.
DefectAnnotationScreen::DefectAnnotationScreen(std::int64_t defectId, int photoNumber, const QString& photoPath,
                                               const QString& classification, QWidget* parent)
    : DataPage(parent)
    , defectId_(defectId)
    , photoNumber_(photoNumber)
    , photoPath_(photoPath)
    , classification_(classification)
{
    setObjectName(QStringLiteral("DefectAnnotationScreen"));
    document_ = new AnnotationDocument(this);
    modeAction_ = appBar()->addAction(IconKind::Eye, QString(), [this] { setEditing(!editing_); });
    modeAction_->setObjectName(QStringLiteral("AnnotationModeAction"));

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QColor colour = DefectAnnotation::getColorForClassification(classification_);
    toolStrip_ = new QWidget;
    toolStrip_->setObjectName(QStringLiteral("AnnotationToolStrip"));
    toolStrip_->setAutoFillBackground(true);
    QPalette stripPalette = toolStrip_->palette();
    // A tenth of the colour over the page's own background, so it stays light.
    const QColor page = Theme::colors().surface;
    // Mixed by hand into an opaque colour: a page channel of 1.0 and a colour channel of 0.5 give
    // 0.9 + 0.05 = 0.95. The hint below needs this finished colour as its background to get a
    // readable ink.
    stripPalette.setColor(QPalette::Window, QColor::fromRgbF(page.redF() * 0.9f + colour.redF() * 0.1f,
                                                             page.greenF() * 0.9f + colour.greenF() * 0.1f,
                                                             page.blueF() * 0.9f + colour.blueF() * 0.1f));
    toolStrip_->setPalette(stripPalette);
    auto* strip = new QHBoxLayout(toolStrip_);
    strip->setContentsMargins(16, 8, 16, 8);
    strip->setSpacing(12);
    hint_ = new QLabel;
    hint_->setObjectName(QStringLiteral("AnnotationHint"));
    hint_->setWordWrap(true);
    QFont hintFont = hint_->font();
    hintFont.setPixelSize(13);
    hint_->setFont(hintFont);
    QPalette hintPalette = hint_->palette();
    // The colour at four fifths over the strip, darkened where it would not read (yellow).
    QColor hintColour = colour;
    hintColour.setAlphaF(0.8f);
    hintPalette.setColor(QPalette::WindowText, ReadableInk::on(hintColour, stripPalette.color(QPalette::Window)));
    hint_->setPalette(hintPalette);
    tools_ = new SegmentedSelector;
    tools_->setObjectName(QStringLiteral("AnnotationToolSelector"));
    // In the order of AnnotationShape.
    for (const IconKind shape : {IconKind::ShapeRectangle, IconKind::ShapeArrow, IconKind::ShapeDoubleArrow})
        tools_->addSegment(QString(), shape);
    // Set before the connection below is made, so a change signal can't reach setTool() while
    // canvas_ is still null.
    tools_->setCurrentIndex(0);
    connect(tools_, &SegmentedSelector::currentChanged, this,
            [this](int index) { setTool(static_cast<AnnotationShape>(index)); });
    strip->addWidget(hint_, 1);
    strip->addWidget(tools_);
    layout->addWidget(toolStrip_);

    canvas_ = new DefectPhotoAnnotator(document_);
    auto* placeholderPage = new QWidget;
    auto* placeholderColumn = new QVBoxLayout(placeholderPage);
    placeholderColumn->setContentsMargins(16, 16, 16, 16);
    auto* placeholder = new QFrame;
    placeholder->setObjectName(QStringLiteral("PhotoLoadingPlaceholder"));
    placeholder->setProperty("photoLoadingPlaceholder", true);
    placeholder->setFixedHeight(photoPlaceholderHeight);
    auto* placeholderCentre = new QVBoxLayout(placeholder);
    photoSpinner_ = new Spinner(32);
    placeholderCentre->addWidget(photoSpinner_, 0, Qt::AlignCenter);
    placeholderColumn->addWidget(placeholder);
    placeholderColumn->addStretch();
    photoStack_ = new QStackedWidget;
    photoStack_->addWidget(placeholderPage);
    photoStack_->addWidget(canvas_);
    layout->addWidget(photoStack_, 1);
    connect(canvas_, &DefectPhotoAnnotator::photoReady, this, [this] { photoStack_->setCurrentWidget(canvas_); });
    connect(canvas_, &DefectPhotoAnnotator::selectionRequested, document_, &AnnotationDocument::select);
    connect(canvas_, &DefectPhotoAnnotator::changeRequested, this, &DefectAnnotationScreen::storeChange);
    connect(canvas_, &DefectPhotoAnnotator::createRequested, this, &DefectAnnotationScreen::addAnnotation);
    connect(canvas_, &DefectPhotoAnnotator::photoFailed, this, [this](const QString& error) {
        // The grey box stays, without a spinner that would promise a photo.
        photoSpinner_->hide();
        showError(AppLocalizations::of(this).annotFailed() + error);
    });

    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("AnnotationList"));
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    rowsHost_ = new QWidget;
    rows_ = new QVBoxLayout(rowsHost_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // This stretch stays the last item of the layout; rebuildList() counts on it when it inserts
    // rows just before the end.
    rows_->addStretch();
    list_->setWidget(rowsHost_);
    auto* divider = new QFrame;
    divider->setProperty("divider", true);
    divider->setFrameShape(QFrame::HLine);
    auto* listPanel = new QWidget;
    listPanel->setObjectName(QStringLiteral("AnnotationListPanel"));
    auto* panel = new QVBoxLayout(listPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(divider);
    panel->addWidget(list_);
    listPanel->hide();
    layout->addWidget(listPanel);

    connect(document_, &AnnotationDocument::annotationsReset, this, &DefectAnnotationScreen::rebuildList);
    connect(document_, &AnnotationDocument::selectionChanged, this, [this](std::optional<std::int64_t>) {
        updateSelection();
        updateStrip();
    });

    setContent(body);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).annotFailed() + error; });
    retranslate();
    canvas_->setPhoto(photoPath_);
    reload();
}

AnnotationListRow* DefectAnnotationScreen::row(std::int64_t id) const
{
    for (AnnotationListRow* r : rowWidgets_) {
        if (r->id() == id)
            return r;
    }
    return nullptr;
}

void DefectAnnotationScreen::reload()
{
    reloadSelecting(document_->selectedId());
}

// The reading job gets copies of the two ids and doesn't touch the screen, which is used only in
// the second callback.
void DefectAnnotationScreen::reloadSelecting(std::optional<std::int64_t> select)
{
    load([id = defectId_, n = photoNumber_] { return readAnnotations(id, n); },
         [this, select](Data data) { apply(std::move(data), select); });
}

// The marks go into the document before one is selected, since the old set doesn't know the id of
// a mark just stored. An empty select clears the selection.
void DefectAnnotationScreen::apply(Data data, std::optional<std::int64_t> select)
{
    nextNumber_ = data.nextNumber;
    document_->setAnnotations(std::move(data.annotations));
    document_->select(select);
}

void DefectAnnotationScreen::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.annotPhotoTitle() + QString::number(photoNumber_));
    tools_->setSegmentText(0, t.rectangleTool());
    tools_->setSegmentText(1, t.arrowTool());
    tools_->setSegmentText(2, t.doubleArrowTool());
    updateStrip();
}

// Sets what depends on mode, selection or tool, so a change of any of these has to end here. The
// icon shows the mode a press leads to: the eye while editing, the edit icon while viewing. For
// the hint a selected mark goes before the tool.
void DefectAnnotationScreen::updateStrip()
{
    const auto t = AppLocalizations::of(this);
    modeAction_->setIcon(Icons::icon(editing_ ? IconKind::Eye : IconKind::Edit, Theme::colors().onSurface, 24));
    modeAction_->setToolTip(editing_ ? t.viewMode() : t.editMode());
    toolStrip_->setVisible(editing_);
    if (document_->selectedId())
        hint_->setText(t.dragToMove());
    else
        hint_->setText(tool_ == AnnotationShape::Rectangle ? t.drawRectangle() : t.drawArrow());
}

// Leaving the editing mode clears the selection through the document, so the other parts hear of
// it by signal. The rows must know the mode before fitList() measures them.
void DefectAnnotationScreen::setEditing(bool editing)
{
    editing_ = editing;
    if (!editing_)
        document_->select(std::nullopt);
    canvas_->setEditing(editing_);
    for (AnnotationListRow* r : rowWidgets_)
        r->setEditing(editing_);
    // The rows lose their buttons, and with them some height.
    fitList();
    updateStrip();
}

// Runs for a click in the selector and for a call from code, so it sets the selector as well. The
// enum value serves as the index, which holds only while the segments keep the enum's order.
void DefectAnnotationScreen::setTool(AnnotationShape tool)
{
    tool_ = tool;
    tools_->setCurrentIndex(int(tool));
    canvas_->setTool(tool);
    updateStrip();
}

// Deletes the old rows at once, so a pointer from row() is good only until the next reset. New
// rows know neither mode nor selection and are given both here.
void DefectAnnotationScreen::rebuildList()
{
    for (AnnotationListRow* r : rowWidgets_)
        delete r;
    rowWidgets_.clear();
    for (const DefectAnnotation& a : document_->annotations()) {
        auto* r = new AnnotationListRow(a);
        r->setEditing(editing_);
        connect(r, &AnnotationListRow::clicked, document_, [this](std::int64_t id) { document_->select(id); });
        connect(r, &AnnotationListRow::editRequested, this, &DefectAnnotationScreen::editLabel);
        connect(r, &AnnotationListRow::deleteRequested, this, &DefectAnnotationScreen::deleteAnnotation);
        // With only the stretch present count() is 1, so the first row goes to place 0, the second
        // to 1, and the stretch stays last.
        rows_->insertWidget(rows_->count() - 1, r);
        rowWidgets_.push_back(r);
    }
    // The parent is the panel that also holds the divider, so without marks the line disappears
    // together with the list.
    list_->parentWidget()->setVisible(!rowWidgets_.empty());
    fitList();
    updateSelection();
}

void DefectAnnotationScreen::fitList()
{
    // As high as its rows, up to the limit; the photo takes the rest. Left to
    // its own size hint the list would get a row and a half.
    // Summed row by row: a row just added counts in the layout only once shown.
    int rows = 0;
    for (const AnnotationListRow* r : rowWidgets_)
        rows += r->sizeHint().height();
    // Leaving the frame aside, two rows of 48 pixels give a height of 96, while five would need
    // 240 and are held at 200, where the list scrolls.
    list_->setFixedHeight(std::min(rows + 2 * list_->frameWidth(), int(listMaxHeight)));
}

void DefectAnnotationScreen::updateSelection()
{
    const std::optional<std::int64_t> selected = document_->selectedId();
    // An empty optional equals no id, so without a selection this unmarks every row.
    for (AnnotationListRow* r : rowWidgets_)
        r->setSelected(selected == r->id());
}

// The job returns the id to select next, or nothing to keep the selection that stands when the job
// has ended. written() is emitted after a failure too, so a listener must not take it as proof of
// a stored change.
void DefectAnnotationScreen::write(std::function<std::optional<std::int64_t>()> job)
{
    DbQueue::of(this).run(
        this, std::move(job),
        [this](std::optional<std::int64_t> select) {
            reloadSelecting(select ? select : document_->selectedId());
            Q_EMIT written();
        },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).annotFailed() + error);
            // Reading again puts the stored marks back and corrects a nextNumber_ that
            // addAnnotation() raised for a mark that was never stored.
            reload();
            Q_EMIT written();
        });
}

namespace {

// Numbered on the queue itself, so two shapes in quick succession never share a number.
std::int64_t insertNumberedAnnotation(DefectAnnotation a)
{
    DatabaseService& db = DatabaseService::instance();
    a.orderNumber = db.getNextAnnotationNumber(a.defectId);
    return db.insertAnnotation(a);
}

} // namespace

void DefectAnnotationScreen::addAnnotation(QPointF start, QPointF end, const QString& shape)
{
    // This number is for the dialog's title alone; the stored one is read at the insert. With
    // nextNumber_ at 4 the title says 4 and nextNumber_ becomes 5, so another shape drawn before
    // the next read asks under 5.
    const std::int64_t shown = nextNumber_;
    DefectAnnotation a;
    a.defectId = defectId_;
    a.photoNumber = photoNumber_;
    a.x = start.x();
    a.y = start.y();
    // The size is signed: a drag from x 0.6 to 0.2 gives a width of -0.4, so x plus width still
    // finds the end point and an arrow keeps its direction.
    a.width = end.x() - start.x();
    a.height = end.y() - start.y();
    // This field takes the classification code, not a colour value; getColorForClassification()
    // turns such a code into a colour.
    a.color = classification_;
    a.shape = shape;
    // The next shape's question counts on this one.
    nextNumber_ = shown + 1;
    // The shape is stored with its label before the question closes; a
    // refusal keeps the question and the text.
    auto id = std::make_shared<std::int64_t>(0);
    // The callback works on its own copy of the mark, so text from a refused attempt doesn't reach
    // the copy that is stored after a cancel. The new id comes back through the shared pointer.
    const std::optional<QString> label = TextValueDialog::ask(
        this,
        [this, shown] {
            const auto t = AppLocalizations::of(this);
            return TextValueDialog::Texts{
                t.annotNumberTitle() + QString::number(shown), t.defectDescriptionHint(), {}, t.label(), true};
        },
        {},
        [a, id](const QString& typed) mutable {
            a.label = typed;
            *id = insertNumberedAnnotation(a);
        });
    // Tests for an answer, not for text, so an empty label isn't taken for a cancel.
    if (label) {
        afterStored(*id);
        return;
    }
    // Cancelled: the shape stays, without a label.
    write([a]() -> std::optional<std::int64_t> { return insertNumberedAnnotation(a); });
}

// A mark without an id has no row to update and is ignored, as is one that the document no longer
// has.
void DefectAnnotationScreen::storeChange(const DefectAnnotation& changed)
{
    if (!changed.id)
        return;
    const DefectAnnotation* stored = document_->annotation(*changed.id);
    if (!stored)
        return;
    // Only what the gesture changed is written: the geometry.
    write([before = *stored, changed]() -> std::optional<std::int64_t> {
        DatabaseService::instance().saveChanges(before, changed);
        return std::nullopt;
    });
}

void DefectAnnotationScreen::editLabel(std::int64_t id)
{
    const DefectAnnotation* stored = document_->annotation(id);
    if (!stored)
        return;
    // A copy, because a reload can replace the document's marks while the dialog is open, and the
    // pointer would then dangle.
    const DefectAnnotation before = *stored;
    const std::optional<QString> label = TextValueDialog::ask(
        this,
        [this, number = before.orderNumber] {
            const auto t = AppLocalizations::of(this);
            return TextValueDialog::Texts{
                t.annotNumberTitle() + QString::number(number), t.defectDescriptionHint(), {}, t.label(), true};
        },
        before.label,
        [before](const QString& typed) {
            DefectAnnotation after = before;
            // Exactly as typed: an empty text clears the label.
            after.label = typed;
            DatabaseService::instance().saveChanges(before, after);
        });
    if (label)
        afterStored(document_->selectedId());
}

// The call is queued with the screen as its context, so Qt drops it if the screen is destroyed
// before the event loop gets to it.
void DefectAnnotationScreen::afterStored(std::optional<std::int64_t> select)
{
    // As after a write of the screen's own: once the dialog has gone.
    QMetaObject::invokeMethod(
        this,
        [this, select] {
            reloadSelecting(select);
            Q_EMIT written();
        },
        Qt::QueuedConnection);
}

void DefectAnnotationScreen::deleteAnnotation(std::int64_t id)
{
    if (!document_->annotation(id))
        return;
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteAnnotation(), t.deleteAnnotationConfirm(), t.deleteLabel(), t.cancel()};
        },
        true);
    if (!yes)
        return;
    // Cleared before the write: the job returns no id, so write() would otherwise try to select
    // the deleted mark again.
    document_->select(std::nullopt);
    write([id, defectId = defectId_]() -> std::optional<std::int64_t> {
        DatabaseService::instance().deleteAnnotation(id, defectId);
        return std::nullopt;
    });
}

} // namespace dovalek
