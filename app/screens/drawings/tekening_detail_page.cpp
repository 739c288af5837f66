/*
 * Shows a drawing with its pins by keeping a scene, a list and a document in step. The image
 * decodes in a background job and the pins load separately, in either order, so layoutDrawing and
 * rebuildMarkers each place the markers with what is known by then. Taps and list clicks change
 * the selection in the document, whose signals update the markers and the delete button. Edits go
 * the long way round: the database is written first, then reload reads the pins again and
 * pinsReset rebuilds the markers. All positions are fractions multiplied by displaySize_.
 */
#include "app/screens/drawings/tekening_detail_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/platform/image_loading.h"
#include "app/platform/pdf_renderer.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/drawings/pin_list_delegate.h"
#include "app/screens/drawings/pin_list_model.h"
#include "app/screens/drawings/pin_marker_item.h"
#include "app/screens/drawings/pin_rules.h"
#include "app/screens/drawings/tekening_document.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/ui/zoom_pan_view.h"
#include "app/utils/app_exception.h"
#include "app/widgets/color_circle_picker.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {
constexpr int kMaxImageSide = 8192;
constexpr double kTekeningMinZoom = 0.3;
constexpr double kTekeningMaxZoom = 10.0;
} // namespace

// Static and fed by its arguments alone, because startImage runs it in a background job where the
// page's widgets may not be touched. Failures leave as exceptions, which reach the page as the
// error text of the job's failure callback.
QImage TekeningDetailPage::decodeDrawing(const Tekening& tekening, const QString& pdfFailedText)
{
    if (tekening.bestandType == QLatin1String("pdf")) {
        QImage page = PdfRenderer::instance().renderPage(tekening.bestandPad, 0, 2.0);
        if (page.isNull())
            throw AppException(pdfFailedText);
        return page;
    }
    // Pins are fractions of the drawing, so a smaller copy moves none of them.
    QString error;
    // The size is an upper bound with the proportions kept, which limits the memory a huge scan
    // can take.
    QImage image = ImageLoading::read(tekening.bestandPad, QSize(kMaxImageSide, kMaxImageSide), Qt::KeepAspectRatio,
                                      &error);
    // The reader's words go to the log; the user reads the cause in the window's language.
    if (image.isNull())
        throw AppException(QStringLiteral("Tekening %1 kan niet worden gelezen").arg(tekening.naam), {}, error,
                           FailureCause::UnreadableImage);
    return image;
}

TekeningDetailPage::TekeningDetailPage(const Tekening& tekening, QWidget* parent)
    : DataPage(parent)
{
    setObjectName(QStringLiteral("TekeningDetailPage"));
    document_ = new TekeningDocument(tekening, this);

    deleteAction_ = appBar()->addAction(IconKind::Delete, QString(), [this] {
        // The pin the selection names, by id.
        if (const auto id = document_->selectedId())
            deletePin(*id);
    });
    deleteAction_->setObjectName(QStringLiteral("PinDeleteAction"));
    deleteAction_->hide();
    modeAction_ = appBar()->addAction(IconKind::Pin, QString(), [this] { setPlacing(!placing_); });
    modeAction_->setObjectName(QStringLiteral("PinModeAction"));

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    modeBar_ = new QWidget;
    modeBar_->setObjectName(QStringLiteral("PinModeBar"));
    modeBar_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(modeBar_);
    bar->setContentsMargins(16, 6, 16, 6);
    bar->setSpacing(10);
    modeIcon_ = new QLabel;
    modeText_ = new QLabel;
    modeText_->setObjectName(QStringLiteral("PinModeText"));
    std::vector<ColorCirclePicker::Entry> entries;
    for (const QString& code : Classification::codes())
        entries.push_back({code, TekeningPin::getColor(code)});
    newColours_ = new ColorCirclePicker(std::move(entries), false);
    newColours_->setObjectName(QStringLiteral("NewPinColours"));
    // The picker must show the colour that newKleur_ already holds, as showPinDialog reads the
    // member and not the picker.
    newColours_->setCurrent(newKleur_);
    connect(newColours_, &ColorCirclePicker::chosen, this, [this](const QString& code) { newKleur_ = code; });
    bar->addWidget(modeIcon_);
    bar->addWidget(modeText_, 1);
    bar->addWidget(newColours_);
    layout->addWidget(modeBar_);

    scene_ = new QGraphicsScene(this);
    view_ = new ZoomPanView;
    view_->setObjectName(QStringLiteral("DrawingView"));
    view_->setScaleRange(kTekeningMinZoom, kTekeningMaxZoom);
    view_->setPanMargin(kPanMargin);
    view_->setScene(scene_);
    view_->setBackgroundBrush(Theme::colors().surfaceVariant);
    // The viewport, not the view: when the view is resized its viewport still
    // has the old size, so a fit taken then is cut at top and bottom.
    viewport_ = view_->viewport();
    viewport_->installEventFilter(this);
    drawing_ = scene_->addPixmap(QPixmap());
    drawing_->setTransformationMode(Qt::SmoothTransformation);
    // Markers keep the default depth of 0, so the drawing stays below them however often they are
    // rebuilt.
    drawing_->setZValue(-1);
    connect(view_, &ZoomPanView::tapped, this, &TekeningDetailPage::handleTap);
    layout->addWidget(view_, 1);

    pinPanel_ = new QWidget;
    pinPanel_->setObjectName(QStringLiteral("PinPanel"));
    pinPanel_->setMaximumHeight(kPinListMaxHeight);
    auto* panel = new QVBoxLayout(pinPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    auto* border = new QFrame;
    border->setProperty("divider", true);
    border->setFrameShape(QFrame::HLine);
    panel->addWidget(border);
    pinHeading_ = new QLabel;
    pinHeading_->setObjectName(QStringLiteral("PinListHeading"));
    QFont headingFont = pinHeading_->font();
    headingFont.setBold(true);
    pinHeading_->setFont(headingFont);
    pinHeading_->setContentsMargins(16, 8, 16, 4);
    panel->addWidget(pinHeading_);
    pinModel_ = new PinListModel(document_, this);
    pinList_ = new QListView;
    pinList_->setObjectName(QStringLiteral("PinList"));
    pinList_->setModel(pinModel_);
    pinList_->setUniformItemSizes(true);
    pinList_->setFrameShape(QFrame::NoFrame);
    pinList_->setMouseTracking(true);
    // The view's own selection is off because the document holds the selected pin; the row tint
    // comes from the model's SelectedRole. This way the list and the markers cannot disagree.
    pinList_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* delegate = new PinListDelegate(pinList_);
    pinList_->setItemDelegate(delegate);
    connect(delegate, &PinListDelegate::clicked, document_, &TekeningDocument::toggle);
    connect(delegate, &PinListDelegate::editRequested, this, [this](std::int64_t id) { showPinDialog(id); });
    connect(delegate, &PinListDelegate::deleteRequested, this, &TekeningDetailPage::deletePin);
    panel->addWidget(pinList_, 1);
    // Hidden until rebuildMarkers finds at least one pin, so a drawing without pins gets the full
    // height.
    pinPanel_->hide();
    layout->addWidget(pinPanel_);

    setContent(body);
    // Given as a function, so the text is put together in the language in use when a load fails.
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).tekeningLoadFailed() + error; });

    connect(document_, &TekeningDocument::pinsReset, this, &TekeningDetailPage::rebuildMarkers);
    // The id is ignored because a new selection can concern two markers, the old one and the new
    // one; updateSelection goes over them all.
    connect(document_, &TekeningDocument::changed, this, [this](std::int64_t) { updateSelection(); });
    connect(document_, &TekeningDocument::selectionChanged, this,
            [this](std::optional<std::int64_t> id) { deleteAction_->setVisible(id.has_value()); });
    // A drawing that cannot be shown shows why instead of its pins, also after
    // the pins arrived.
    connect(this, &DataPage::loaded, this, [this] {
        if (imageFailed_)
            states()->showError(errorTextShown_);
    });

    // Comes after the widgets and the model are built, since it fills in texts on them. startImage
    // precedes reload, which starts the image again only when imageFailed_ is set, so opening the
    // page decodes once.
    retranslate();
    startImage();
    reload();
}

TekeningDetailPage::~TekeningDetailPage() = default;

// Defined here and not in the header: turning the QPointer into a plain pointer casts down from
// QObject, which needs the complete dialog type. Gives null when no dialog is open.
PinConfigDialog* TekeningDetailPage::openDialog() const
{
    return dialog_;
}

void TekeningDetailPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    const QString naam = document_->tekening().naam;
    appBar()->setTitle(naam.isEmpty() ? t.tekeningUntitled() : naam);
    deleteAction_->setToolTip(t.pinDelete());
    updateModeBar();
    pinHeading_->setText(t.pinListHeadingStart() + QString::number(document_->pins().size()) + t.pinListHeadingEnd());
    pinModel_->retranslate();
}

void TekeningDetailPage::updateModeBar()
{
    const auto t = AppLocalizations::of(this);
    const ThemeColors& c = Theme::colors();
    // The button shows the mode a press leads to, while the bar below shows the present one, so
    // the two icons are each other's opposite.
    modeAction_->setIcon(Icons::icon(placing_ ? IconKind::Move : IconKind::Pin, c.onSurface, 24));
    modeAction_->setToolTip(placing_ ? t.pinNavigationMode() : t.pinAdd());
    QPalette palette = modeBar_->palette();
    palette.setColor(QPalette::Window, placing_ ? c.primaryContainer : c.surfaceVariant);
    palette.setColor(QPalette::WindowText, placing_ ? c.onPrimaryContainer : c.onSurfaceVariant);
    modeBar_->setPalette(palette);
    modeIcon_->setPixmap(Icons::pixmap(placing_ ? IconKind::Pin : IconKind::Move,
                                       placing_ ? c.primary : c.onSurfaceVariant, 20, devicePixelRatioF()));
    modeText_->setText(placing_ ? t.pinPlacingHint() : t.pinNavigationHint());
    newColours_->setVisible(placing_);
}

void TekeningDetailPage::setPlacing(bool placing)
{
    placing_ = placing;
    // Placing starts without a selected pin, because in this mode a tap opens the dialog instead
    // of selecting.
    if (placing_)
        document_->select(std::nullopt);
    updateModeBar();
}

void TekeningDetailPage::startImage()
{
    imageFailed_ = false;
    // The text is looked up before the job starts, since the lookup uses the widget. The job
    // itself gets copies of the drawing and the text, so it does not depend on the page's members.
    const QString pdfFailed = AppLocalizations::of(this).tekeningPdfRenderFailed();
    runAsync(
        this, [tekening = document_->tekening(), pdfFailed] { return decodeDrawing(tekening, pdfFailed); },
        [this](const QImage& image) {
            // Shown before the signal, so a listener already finds isImageReady() true and
            // displaySize() filled in.
            showImage(image);
            Q_EMIT imageFinished();
        },
        [this](const QString& error) {
            // The flag outlives this callback: the loaded handler uses it to put the error back
            // when the pins arrive later, and reload uses it to try the image again.
            imageFailed_ = true;
            // The cause speaks of "the image": which drawing, and its file, say which one.
            const AppLocalizations t = AppLocalizations::of(this);
            const Tekening& tekening = document_->tekening();
            errorTextShown_ = t.tekeningLoadFailed()
                              + t.tekeningFailureOf().arg(tekening.naam.isEmpty() ? t.tekeningUntitled()
                                                                                  : tekening.naam,
                                                          QFileInfo(tekening.bestandPad).fileName(), error);
            states()->showError(errorTextShown_);
            Q_EMIT imageFinished();
        });
}

void TekeningDetailPage::showImage(const QImage& image)
{
    imageSize_ = image.size();
    drawing_->setPixmap(QPixmap::fromImage(image));
    imageReady_ = true;
    // If the pins arrived first, their markers stand where the area's size put them; this moves
    // them to the fitted image.
    layoutDrawing();
}

void TekeningDetailPage::reload()
{
    // An image that did load is kept, so the reload after each saved or deleted pin does not
    // decode the file again.
    if (imageFailed_)
        startImage();
    load([id = document_->tekening().id.value_or(0)] { return DatabaseService::instance().getTekeningPins(id); },
         [this](std::vector<TekeningPin> pins) { document_->setPins(std::move(pins)); });
}

bool TekeningDetailPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport_ && event->type() == QEvent::Resize)
        layoutDrawing();
    // The resize is passed on, not consumed, so the viewport still handles it itself.
    return DataPage::eventFilter(watched, event);
}

void TekeningDetailPage::layoutDrawing()
{
    const QSizeF area = view_->viewport()->size();
    displaySize_ = pin_rules::displaySize(imageSize_, area);
    // The pixmap keeps its own pixels and is scaled by transform: 4000 pixels shown 800 wide gives
    // 0.2. Before the image is there the size is not positive, and the division is skipped.
    if (imageSize_.width() > 0 && imageSize_.height() > 0)
        drawing_->setTransform(QTransform::fromScale(displaySize_.width() / imageSize_.width(),
                                                     displaySize_.height() / imageSize_.height()));
    view_->setContentRect(QRectF(QPointF(0, 0), displaySize_));
    // Unzoomed, the drawing fills the area: keep it in the middle, not at the margin.
    if (qFuzzyCompare(view_->zoom(), 1.0))
        view_->centerOn(QRectF(QPointF(0, 0), displaySize_).center());
    // A pin at x 0.25 on a drawing 800 wide lands at 200. A pin whose marker is not built yet is
    // passed over; rebuildMarkers places it.
    for (const TekeningPin& pin : document_->pins()) {
        if (PinMarkerItem* item = markers_.value(pin.id.value_or(0)))
            item->setPos(pin.x * displaySize_.width(), pin.y * displaySize_.height());
    }
}

void TekeningDetailPage::rebuildMarkers()
{
    // Deleting a graphics item also takes it out of its scene. The hash is cleared right after, so
    // that no lookup can return a deleted marker.
    for (PinMarkerItem* item : std::as_const(markers_))
        delete item;
    markers_.clear();
    // In list order, so a later pin lies above an earlier one.
    for (const TekeningPin& pin : document_->pins()) {
        auto* item = new PinMarkerItem(pin.id.value_or(0));
        item->setLook(TekeningPin::getColor(pin.kleur), pin.volgnummer);
        // When the pins arrive before the first layout, displaySize_ is still unset and this
        // position is provisional; layoutDrawing sets it again.
        item->setPos(pin.x * displaySize_.width(), pin.y * displaySize_.height());
        scene_->addItem(item);
        markers_.insert(item->id(), item);
    }
    // New markers start unselected, so the document's selection has to be applied to them again.
    updateSelection();
    pinPanel_->setVisible(!document_->pins().empty());
    const auto t = AppLocalizations::of(this);
    pinHeading_->setText(t.pinListHeadingStart() + QString::number(document_->pins().size()) + t.pinListHeadingEnd());
}

void TekeningDetailPage::updateSelection()
{
    const std::optional<std::int64_t> selected = document_->selectedId();
    // An empty selection equals no key, so every marker is deselected. Calling this for unchanged
    // markers is cheap, as setSelected returns at once when the state stays the same.
    for (auto it = markers_.cbegin(); it != markers_.cend(); ++it)
        it.value()->setSelected(selected == it.key());
}

void TekeningDetailPage::handleTap(QPointF point)
{
    // The view can be panned past the drawing's edges, so a tap may fall outside it. Such a tap
    // neither places a pin nor clears the selection.
    if (!imageReady_ || !QRectF(QPointF(0, 0), displaySize_).contains(point))
        return;
    const std::optional<std::int64_t> hit = pin_rules::hitTest(document_->pins(), point, displaySize_);
    if (placing_) {
        // With a hit the dialog edits that pin; with an empty one it makes a new pin at the tapped
        // fraction. A tap at 200 on a drawing 800 wide gives 0.25.
        showPinDialog(hit, pin_rules::tapFraction(point, displaySize_));
        return;
    }
    if (hit)
        document_->toggle(*hit);
    else
        document_->select(std::nullopt);
}

void TekeningDetailPage::showPinDialog(std::optional<std::int64_t> pinId, QPointF at)
{
    // One dialog at a time: a second request is dropped, not queued.
    if (dialog_)
        return;
    PinConfigDialog::Input input;
    input.inspectionId = document_->tekening().inspectionId;
    input.tekeningId = document_->tekening().id.value_or(0);
    if (pinId) {
        const TekeningPin* pin = document_->pin(*pinId);
        if (!pin)
            return;
        // Copied, because the pointer leads into the document's list, which a reload replaces.
        input.existing = *pin;
    }
    input.x = at.x();
    input.y = at.y();
    input.kleur = newKleur_;
    input.volgnummer = pin_rules::nextVolgnummer(document_->pins());
    // The save function runs after this method has returned, so it captures the stored pin by
    // value. It serves as the base that saveChanges compares with.
    const std::optional<TekeningPin> stored = input.existing;
    auto* dialog = new PinConfigDialog(this, input, [stored](const TekeningPin& pin) {
        if (!stored)
            return DatabaseService::instance().insertTekeningPin(pin);
        // Only what the dialog changed is written.
        DatabaseService::instance().saveChanges(*stored, pin);
        // An edited pin must come back from the dialog with its id still set, as it is
        // dereferenced without a test.
        return *pin.id;
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &PinConfigDialog::pinStored, this,
            [this](const TekeningPin& pin, std::int64_t id) { pinStoredBy(pin, id); });
    dialog_ = dialog;
    // The dialog is deleted later; from now on it no longer counts as open.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // Compares first, so a dialog that finishes can clear the pointer only while it still
        // refers to that same dialog.
        if (dialog_ == dialog)
            dialog_ = nullptr;
    });
    // open() returns at once; the outcome arrives through pinStored and finished.
    dialog->open();
}

void TekeningDetailPage::pinStoredBy(const TekeningPin& pin, std::int64_t id)
{
    // This also holds after an edit: recolouring an old pin sets the colour offered for the next
    // new one.
    newKleur_ = pin.kleur;
    newColours_->setCurrent(newKleur_);
    // Sent before the reload, so a listener that looks in the document at this moment still finds
    // the earlier pins.
    Q_EMIT pinSaved(id);
    reload();
}

void TekeningDetailPage::deletePin(std::int64_t pinId)
{
    const TekeningPin* pin = document_->pin(pinId);
    if (!pin)
        return;
    // The number is copied and the pointer not used again, since the pins can be replaced while
    // the question is open.
    const std::int64_t number = pin->volgnummer;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, number] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.pinDelete(),
                                        t.pinDeleteQuestionStart() + QString::number(number) + t.pinDeleteQuestionEnd(),
                                        t.deleteLabel(), t.cancel()};
        },
        true);
    if (!yes)
        return;
    // The document is not touched here: the pin leaves the screen through the reload after the
    // delete succeeded. On failure an error is shown and the pin stays where it was.
    DbQueue::of(this).run(
        this, [pinId] { DatabaseService::instance().deleteTekeningPin(pinId); },
        [this, pinId] {
            Q_EMIT pinDeleted(pinId);
            reload();
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).drawingsFailed() + error); });
}

} // namespace dovalek
