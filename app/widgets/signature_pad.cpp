/*
 * Records mouse strokes on a canvas, paints them, and exports them as a Base64 PNG. The event
 * filter on the canvas turns a press into a new stroke and moves into further points, all kept in
 * strokes_. Painting and export share drawStrokes, so the saved line has the same width and shape
 * as the one on screen. Saving exports first, then empties the pad and emits the text.
 */
#include "app/widgets/signature_pad.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QBuffer>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace dovalek {

namespace {

void drawStrokes(QPainter& painter, const std::vector<QPolygonF>& strokes, const QColor& ink)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, SignaturePad::penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& stroke : strokes) {
        // A polyline needs two points to draw anything. A single point is drawn with the round cap
        // and shows as a dot.
        if (stroke.size() == 1)
            painter.drawPoint(stroke.first());
        else
            painter.drawPolyline(stroke);
    }
}

} // namespace

SignaturePad::SignaturePad(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SignaturePad"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    canvas_ = new QWidget(this);
    canvas_->setObjectName(QStringLiteral("SignatureCanvas"));
    canvas_->setFixedHeight(padHeight);
    canvas_->setCursor(Qt::CrossCursor);
    canvas_->installEventFilter(this);
    layout->addWidget(canvas_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    clear_ = new QPushButton(this);
    clear_->setObjectName(QStringLiteral("SignatureClearButton"));
    clear_->setProperty("flat", true);
    connect(clear_, &QPushButton::clicked, this, &SignaturePad::clear);
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("SignatureSaveButton"));
    save_->setProperty("filled", true);
    connect(save_, &QPushButton::clicked, this, &SignaturePad::save);
    buttons->addWidget(clear_);
    buttons->addWidget(save_);
    layout->addLayout(buttons);
    retranslate();
}

void SignaturePad::setPadHeight(int height)
{
    canvas_->setFixedHeight(height);
}

void SignaturePad::setSaveText(QString (AppLocalizations::*text)() const)
{
    saveText_ = text;
    retranslate();
}

void SignaturePad::showButtonIcons()
{
    clear_->setProperty("tone", QStringLiteral("muted"));
    clear_->setIcon(Icons::icon(IconKind::Delete, Theme::colors().onSurfaceVariant, 18));
    save_->setIcon(Icons::icon(IconKind::Check, Theme::colors().onPrimary, 18));
}

void SignaturePad::clear()
{
    strokes_.clear();
    // Ends a stroke in progress, so that further moves add nothing until the next press.
    drawing_ = false;
    canvas_->update();
}

void SignaturePad::addStroke(const QPolygonF& stroke)
{
    // An empty stroke would leave strokes_ non-empty without any ink, and the placeholder would
    // vanish.
    if (stroke.isEmpty())
        return;
    strokes_.push_back(stroke);
    canvas_->update();
}

QString SignaturePad::exportSignature(const std::vector<QPolygonF>& strokes)
{
    // Zero-size rectangles do not unite, so the bounds are kept by hand.
    qreal left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const QPolygonF& stroke : strokes) {
        for (const QPointF& p : stroke) {
            // The first point sets all four bounds. Starting from the zeros instead would stretch
            // the area to the canvas origin.
            left = any ? std::min(left, p.x()) : p.x();
            top = any ? std::min(top, p.y()) : p.y();
            right = any ? std::max(right, p.x()) : p.x();
            bottom = any ? std::max(bottom, p.y()) : p.y();
            any = true;
        }
    }
    if (!any)
        return {};
    const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
    // Drawn into an image of its own at one pixel per unit, so the screen's
    // scale never changes the stored size.
    const QRectF crop = bounds.adjusted(-margin, -margin, margin, margin);
    // Rounded up so that no part of the crop is cut off: a width of 100.4 becomes 101 pixels. The
    // minimum of 1 keeps the image from being null.
    const QSize size(std::max(1, int(std::ceil(crop.width()))), std::max(1, int(std::ceil(crop.height()))));
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    // A new QImage has undefined pixels. White paper and black ink also keep the stored picture
    // independent of the theme, whose colours only the canvas uses.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        // Moves the crop's top left corner to the image's origin, wherever on the canvas the
        // strokes were drawn.
        painter.translate(-crop.topLeft());
        drawStrokes(painter, strokes, Qt::black);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

void SignaturePad::save()
{
    const QString signature = exportSignature();
    // With nothing drawn there is no text, and neither the pad nor the listener is touched.
    if (signature.isEmpty())
        return;
    // The text is already in a local variable, so the pad can be emptied first and a listener
    // finds it blank.
    clear();
    Q_EMIT saved(signature);
}

void SignaturePad::setPlaceholderText(const QString& text)
{
    placeholder_ = text;
    canvas_->update();
}

void SignaturePad::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SignaturePad::retranslate()
{
    const auto t = AppLocalizations::of(this);
    clear_->setText(t.fieldClear());
    save_->setText(saveText_ ? (t.*saveText_)() : t.save());
    // The default placeholder is looked up while painting, so a new language needs a repaint.
    canvas_->update();
}

bool SignaturePad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != canvas_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // True stops the event here, so the canvas does no painting of its own.
    case QEvent::Paint: paintCanvas(); return true;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        drawing_ = true;
        // The press already stores a point, so a click without movement leaves a dot.
        strokes_.push_back(QPolygonF{mouse->position()});
        canvas_->update();
        return true;
    }
    case QEvent::MouseMove: {
        // A clear during a stroke leaves no last stroke to extend, and back() needs one.
        if (!drawing_ || strokes_.empty())
            return false;
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        const QRectF area(canvas_->rect());
        // Qt keeps sending moves to the pressed widget when the pointer leaves it. Clamping holds
        // the line at the edge: an x of -12 is stored as 0.
        strokes_.back() << QPointF(std::clamp(p.x(), area.left(), area.right()),
                                   std::clamp(p.y(), area.top(), area.bottom()));
        canvas_->update();
        return true;
    }
    case QEvent::MouseButtonRelease: drawing_ = false; return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

void SignaturePad::paintCanvas()
{
    const ThemeColors& c = Theme::colors();
    QPainter painter(canvas_);
    // The outline is centred on its path, so half a pixel inwards keeps its full width visible.
    const QRectF r = QRectF(canvas_->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c.outline, 1));
    painter.setBrush(c.card);
    painter.drawRoundedRect(r, 8, 8);
    if (strokes_.empty()) {
        painter.setPen(c.mutedText);
        painter.drawText(canvas_->rect(), Qt::AlignCenter,
                         placeholder_.isEmpty() ? AppLocalizations::of(this).signHere() : placeholder_);
        return;
    }
    drawStrokes(painter, strokes_, c.onSurface);
}

} // namespace dovalek
