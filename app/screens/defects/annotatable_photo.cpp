/*
 * Shows one defect photo in the editor and switches between two faces of it: the photo slot while
 * there are no marks, the annotated view once there are. setPhoto() stores the state and, when
 * something in it changed, has the marks loaded through the database queue; refresh() then derives
 * visibility, colours and texts from the path, the marks and the slot's decoding state. User
 * actions leave as signals and change nothing here: path_ is only ever set by setPhoto().
 */
#include "app/screens/defects/annotatable_photo.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/defects/annotated_photo_view.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/readable_ink.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/widgets/photo_slot.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

// The outlined button under the photo, in the defect's classification colour:
// icon and text in the colour (darkened where it would not read on the white,
// as yellow would not), the outline in it at half strength. It paints itself,
// since the style sheet gives every push button the theme's colours.
class AnnotateToneButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // The icon is rendered in the ink of this moment, so a new theme or classification colour
    // shows only after another call.
    void setTone(const QColor& tone)
    {
        tone_ = tone;
        ink_ = ReadableInk::on(tone, Theme::colors().card);
        setIcon(Icons::icon(IconKind::Edit, ink_, kIconSize));
        update();
    }

    // Measured with labelFont(), the font paintEvent() draws with. A text 100 pixels wide gives 16
    // + 18 + 8 + 100 + 16 = 158.
    QSize sizeHint() const override
    {
        const QFontMetrics m(labelFont());
        return {kPadX + kIconSize + kIconGap + m.horizontalAdvance(text()) + kPadX, 36};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel of inset keeps the focus ring inside the widget: its 2 pixel pen is centred on
        // the path and reaches 1 pixel outwards.
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        const qreal radius = frame.height() / 2;
        if (underMouse() || isDown()) {
            QColor wash = tone_;
            wash.setAlphaF(isDown() ? 0.16f : 0.08f);
            p.setPen(Qt::NoPen);
            p.setBrush(wash);
            p.drawRoundedRect(frame, radius, radius);
        }
        // The ring needs the focusRing property besides the focus; without the property the button
        // keeps its thin outline at half strength.
        const bool ring = hasFocus() && property("focusRing").toBool();
        QColor outline = tone_;
        if (!ring)
            outline.setAlphaF(0.5f);
        p.setPen(QPen(outline, ring ? 2.0 : 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, radius, radius);
        const QFontMetrics m(labelFont());
        const int contentWidth = kIconSize + kIconGap + m.horizontalAdvance(text());
        // Centres icon and text together, but never starts left of the padding, so a narrow button
        // loses the end of its text and not the icon.
        const int left = std::max(kPadX, (width() - contentWidth) / 2);
        icon().paint(&p, QRect(left, (height() - kIconSize) / 2, kIconSize, kIconSize));
        p.setFont(labelFont());
        p.setPen(isEnabled() ? ink_ : Theme::colors().outline);
        // Only half the padding is kept free on the right. At the hinted width of 158 the 100
        // pixel text gets 108, so it is not elided by a rounding difference.
        const QRect textRect(left + kIconSize + kIconGap, 0, width() - left - kIconSize - kIconGap - kPadX / 2,
                             height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m.elidedText(text(), Qt::ElideRight, textRect.width()));
    }
    void enterEvent(QEnterEvent* event) override
    {
        // The wash depends on underMouse(), so entering and leaving must each ask for a repaint.
        update();
        QPushButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QPushButton::leaveEvent(event);
    }

private:
    static constexpr int kIconSize = 18;
    static constexpr int kIconGap = 8;
    static constexpr int kPadX = 16;

    QFont labelFont() const
    {
        QFont f = font();
        f.setPixelSize(13);
        return f;
    }

    QColor tone_ = Theme::colors().primary;
    QColor ink_ = Theme::colors().primary;
};

} // namespace

AnnotatablePhoto::AnnotatablePhoto(int photoNumber, QWidget* parent)
    : QWidget(parent)
    , photoNumber_(photoNumber)
{
    setObjectName(QStringLiteral("AnnotatablePhoto%1").arg(photoNumber));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("PhotoCaption"));
    label_->setProperty("photoCaption", true);
    layout->addWidget(label_);

    slot_ = new PhotoSlot(QString(), this);
    slot_->setObjectName(QStringLiteral("photo%1_path").arg(photoNumber));
    slot_->setAspectRatio(aspectRatio);
    slot_->setFit(PhotoSlot::Fit::Cover);
    // Removal goes through remove_ below, which also serves the annotated view, when the slot is
    // hidden.
    slot_->setRemovable(false);
    layout->addWidget(slot_);

    annotated_ = new AnnotatedPhotoView(this);
    annotated_->setObjectName(QStringLiteral("AnnotatedPhoto%1").arg(photoNumber));
    layout->addWidget(annotated_);

    controls_ = new QWidget(this);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    annotate_ = new AnnotateToneButton(controls_);
    annotate_->setObjectName(QStringLiteral("AnnotateButton%1").arg(photoNumber));
    annotate_->setProperty("outlined", true);
    check_ = new QLabel(controls_);
    check_->setObjectName(QStringLiteral("AnnotatedCheck%1").arg(photoNumber));
    remove_ = new QToolButton(controls_);
    remove_->setObjectName(QStringLiteral("RemovePhotoButton%1").arg(photoNumber));
    remove_->setAutoRaise(true);
    row->addWidget(annotate_);
    row->addWidget(check_);
    row->addStretch(1);
    row->addWidget(remove_);
    layout->addWidget(controls_);

    connect(slot_, &PhotoSlot::photoChosen, this, &AnnotatablePhoto::photoChosen);
    // Marks are drawn on the photo, and the bin acts on it: both wait for it.
    connect(slot_, &PhotoSlot::decodingChanged, this, &AnnotatablePhoto::refresh);
    connect(annotated_, &AnnotatedPhotoView::clicked, this, &AnnotatablePhoto::annotateRequested);
    connect(annotate_, &QPushButton::clicked, this, &AnnotatablePhoto::annotateRequested);
    connect(remove_, &QToolButton::clicked, this, &AnnotatablePhoto::removeRequested);
    retranslate();
    refresh();
}

// Both carry the text, as the slot and the annotated view take turns; whether label_ is visible is
// decided in refresh().
void AnnotatablePhoto::setLabel(const QString& label)
{
    label_->setText(label);
    slot_->setLabel(label);
}

void AnnotatablePhoto::setPhoto(std::int64_t defectId, const std::optional<QString>& path,
                                const QString& classification)
{
    // Compared before the members are overwritten. On a new widget, defect 0 without path or
    // classification equals the initial state and loads nothing.
    const bool changed = defectId != defectId_ || path != path_ || classification != classification_;
    defectId_ = defectId;
    path_ = path;
    classification_ = classification;
    slot_->setPhotoPath(path);
    if (changed)
        reloadAnnotations();
    else
        refresh();
}

void AnnotatablePhoto::reloadAnnotations()
{
    // Each load takes the next number and only the latest may deliver. If load 5 starts while 4 is
    // still under way, the answer to 4 is dropped without a signal, and the marks of the earlier
    // photo cannot land on the later one.
    const int generation = ++generation_;
    // The id and the photo number are captured by value, so the query keeps to the photo it was
    // started for even when setPhoto() runs again meanwhile.
    DbQueue::of(this).run(
        this, [id = defectId_, n = photoNumber_] { return DatabaseService::instance().getAnnotations(id, n); },
        [this, generation](std::vector<DefectAnnotation> list) {
            if (generation != generation_)
                return;
            annotations_ = std::move(list);
            refresh();
            Q_EMIT annotationsLoaded();
        },
        [this, generation](const QString& error) {
            if (generation != generation_)
                return;
            // The photo still shows; the marks it cannot show are named.
            SnackMessenger::post(this, SnackMessage::failure(AppLocalizations::of(this).actionFailed() + error));
            // Emitted after a failure too, so that a listener waiting for the end of the load is
            // not left hanging.
            Q_EMIT annotationsLoaded();
        });
}

// Looks at the disk on each call: a stored path whose file is gone counts as no photo, which hides
// the controls and brings back the slot.
bool AnnotatablePhoto::isPhotoPresent() const
{
    return path_ && !path_->isEmpty() && QFileInfo::exists(*path_);
}

bool AnnotatablePhoto::isAnnotatedLook() const
{
    return isPhotoPresent() && !annotations_.empty();
}

// Recomputes the whole look from the current state, so it can be called at any time and in any
// order with the other updates.
void AnnotatablePhoto::refresh()
{
    const bool present = isPhotoPresent();
    const bool annotated = isAnnotatedLook();
    label_->setVisible(annotated && !label_->text().isEmpty());
    slot_->setVisible(!annotated);
    annotated_->setVisible(annotated);
    // The annotated look implies a path, which is what makes dereferencing path_ valid here.
    if (annotated)
        annotated_->setPhoto(*path_, annotations_);
    controls_->setVisible(present);
    annotate_->setEnabled(!slot_->isDecoding());
    remove_->setEnabled(!slot_->isDecoding());
    const QColor colour = DefectAnnotation::getColorForClassification(classification_);
    // The cast holds because the constructor creates annotate_ as this class; the header knows it
    // only as a QPushButton, since the class is local to this file.
    static_cast<AnnotateToneButton*>(annotate_)->setTone(colour);
    check_->setPixmap(
        Icons::pixmap(IconKind::Verified, ReadableInk::on(colour, Theme::colors().card), 16, devicePixelRatioF()));
    // Depends on the marks alone. Without a photo it stays unseen all the same, because its parent
    // controls_ is hidden.
    check_->setVisible(!annotations_.empty());
    remove_->setIcon(Icons::icon(IconKind::Delete, Theme::colors().danger, 20));
    // The button text holds the count of marks, so it has to follow each change of the list.
    retranslate();
}

void AnnotatablePhoto::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    annotate_->setText(annotations_.empty() ? t.annotatePhoto() : t.annotationsCount(qint64(annotations_.size())));
    remove_->setToolTip(t.deleteLabel());
}

void AnnotatablePhoto::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void AnnotatablePhoto::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The slot was given its ratio in the constructor; the annotated view gets its height here,
    // from the full width: 400 wide gives 300 high. A fraction is cut off, so 401 gives 300 as
    // well.
    annotated_->setFixedHeight(int(width() / aspectRatio));
}

} // namespace dovalek
