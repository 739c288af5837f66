/*
 * Paints a title page on one canvas and lets the user move and resize its blocks while it is
 * unlocked. Block places are kept as fractions of the page in working_, and the canvas turns them
 * into coordinates for painting and hit testing alike. A press picks a block, each move changes
 * only that block's entry in working_, and the release emits layoutChanged with a copy of the page
 * that holds the new place. page_ itself is replaced in setPage. Images come from the shared
 * thumbnail cache, with placeholders painted until they arrive.
 */
#include "app/widgets/title_page_preview.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace dovalek {

namespace {

// Room around the page for the handles that stick out over its edge.
constexpr int kOverhang = TitlePagePreview::handleSize / 2;

// Lets a size follow the block's height within limits. With 0.38, 7 and 14, a block 10 high gives
// 7 (not 3.8), 30 high gives 11.4 and 50 high gives 14 (not 19). `low` must not exceed `high`:
// std::clamp is undefined then.
double sized(double fraction, double height, double low, double high)
{
    return std::clamp(fraction * height, low, high);
}

QFont pixelFont(const QFont& base, double px, bool bold)
{
    QFont f(base);
    // QFont accepts only pixel sizes above zero, so a size that rounds to 0 becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(bold);
    return f;
}

// At most two centred lines; the second ends in an ellipsis when the text is longer.
void drawTwoLines(QPainter& p, const QRectF& box, const QString& text, const QFont& font)
{
    const QFontMetricsF fm(font);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        if (lines.size() == 1) {
            // The second line takes the rest of the text, cut to fit.
            lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
            break;
        }
        // A wrapped line can end in the space it broke at; left on, that space could push the
        // centred text off the middle.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const double lineHeight = fm.height();
    // Centres the lines as a group: around a centre at 50, two lines of 10 start at 40 and a
    // single one at 45.
    double top = box.center().y() - lineHeight * double(lines.size()) / 2;
    p.setFont(font);
    for (const QString& line : lines) {
        p.drawText(QRectF(box.left(), top, box.width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        top += lineHeight;
    }
}

} // namespace

// The drawn page. Every block is painted here, in one widget: a card of
// widgets per block cost more than the whole page on every drag step.
class TitlePagePreview::Canvas : public QWidget {
public:
    explicit Canvas(TitlePagePreview* owner)
        : QWidget(owner)
        , owner_(owner)
    {
        setObjectName(QStringLiteral("TitlePreviewCanvas"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Without this flag the layout would not ask heightForWidth, and the page could lose its
        // aspect ratio.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Moves must arrive with no button down too, or the cursor could not change over a block.
        setMouseTracking(true);
        connect(&ThumbnailCache::instance(), &ThumbnailCache::ready, this, &Canvas::imageArrived);
        // A failed load is handled like a finished one: the held pixmap is dropped and the canvas
        // repainted if it shows that path.
        connect(&ThumbnailCache::instance(), &ThumbnailCache::failed, this, &Canvas::imageArrived);
    }

    QSize sizeHint() const override
    {
        // Just wide enough for the page at its full width plus the overhang on both sides.
        return {maxPageWidth + 2 * kOverhang, heightForWidth(maxPageWidth + 2 * kOverhang)};
    }
    QSize minimumSizeHint() const override { return {160, heightForWidth(160)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Keep this in step with page(): the same width limit and the same rounding, plus one
        // overhang above and one below. If they drift apart, handles on the page's lower edge get
        // cut off or an empty strip appears.
        const int page = std::min(maxPageWidth, width - 2 * kOverhang);
        return int(std::lround(page / pageAspect)) + 2 * kOverhang;
    }

    // The page in canvas coordinates, centred sideways and starting one overhang from the top. A
    // canvas narrower than the two overhangs gives an empty rectangle, which image() and drag()
    // check for. The rounding keeps the edges on whole logical units.
    QRectF page() const
    {
        const double w = std::max(0, std::min(maxPageWidth, width() - 2 * kOverhang));
        const double h = std::round(w / pageAspect);
        return {std::round((width() - w) / 2), double(kOverhang), w, h};
    }

    // Converts page fractions to canvas coordinates, with x and y as the centre of the block. On a
    // page 400 wide that starts at 10, x 0.5 and w 0.25 give a left edge at 10 + 0.375 * 400 = 160
    // and a width of 100.
    QRectF block(const LayoutBlock& b) const
    {
        const QRectF p = page();
        return {p.left() + (b.x - b.w / 2) * p.width(), p.top() + (b.y - b.h / 2) * p.height(), b.w * p.width(),
                b.h * p.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            owner_->press(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A running gesture takes every move, wherever the pointer is, so a quick drag that gets
        // ahead of its block does not lose it.
        if (owner_->gesture_)
            owner_->drag(event->position());
        else
            updateCursor(event->position());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            owner_->release();
    }

private:
    // A decoded image held for painting, so that a drag step neither decodes
    // nor asks the cache; `ready` replaces it.
    struct Held {
        QString path;
        // The page's size in device pixels when the image was asked for. A change of path or size
        // makes the held pixmap void.
        QSize size;
        QPixmap pixmap;
    };

    void updateCursor(QPointF point)
    {
        // A locked preview has no hits, so its cursor stays the ordinary one.
        const auto hit = owner_->hitTest(point);
        if (!hit)
            unsetCursor();
        else
            setCursor(hit->second == Mode::Resize ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    }

    // The cache is one shared instance, so paths that this page does not show can arrive here as
    // well. Dropping the held pixmap makes the next paint ask the cache again, and only a path in
    // use causes that paint.
    void imageArrived(const QString& path)
    {
        for (Held* held : {&background_, &photo_, &certification_})
            if (held->path == path)
                held->pixmap = QPixmap();
        if (path == owner_->backgroundLogo_.value_or(QString()) || path == owner_->page_.photoPath.value_or(QString())
            || path == owner_->certificationLogo_.value_or(QString()))
            update();
    }

    // The image at `path` decoded to fit the page (device pixels).
    QPixmap image(Held& held, const std::optional<QString>& path)
    {
        // The size of the whole page, not of the block: resizing a block leaves it unchanged, so
        // the held pixmap stays valid throughout the drag.
        const QSize size = (page().size() * devicePixelRatioF()).toSize();
        if (!path || path->isEmpty() || size.isEmpty())
            return {};
        if (held.path != *path || held.size != size) {
            held = {*path, size, QPixmap()};
        }
        // While the pixmap is null, each paint asks again; once there is one, paints use it
        // without going to the cache.
        if (held.pixmap.isNull())
            held.pixmap = ThumbnailCache::instance().get(*path, size);
        return held.pixmap;
    }

    // Renders an icon once for each kind, size and colour, so that drag steps reuse it. The
    // reference points into the hash and holds only until the next insert, so use it at once, as
    // the drawPixmap calls here do.
    const QPixmap& icon(IconKind kind, const QColor& color, int size)
    {
        const QString key = QString::number(int(kind)) + QLatin1Char('/') + QString::number(size) + QLatin1Char('/')
                            + color.name();
        auto it = icons_.find(key);
        if (it == icons_.end())
            it = icons_.insert(key, Icons::pixmap(kind, color, size, devicePixelRatioF()));
        return *it;
    }

    void drawPlaceholder(QPainter& p, const QRectF& box, IconKind kind, double iconPx, const QString& word,
                         double wordPx, const QColor& color)
    {
        const QFont font = pixelFont(this->font(), wordPx, false);
        const double textHeight = QFontMetricsF(font).height();
        const int iconSize = int(std::lround(iconPx));
        // Icon, a gap of 2 and the word are centred as one group: an icon of 20 with text 12 high
        // takes 34, so it starts 17 above the middle.
        const double top = box.center().y() - (iconSize + 2 + textHeight) / 2;
        p.drawPixmap(QPointF(box.center().x() - iconSize / 2.0, top), icon(kind, color, iconSize));
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(box.left(), top + iconSize + 2, box.width(), textHeight), Qt::AlignCenter, word);
    }

    void drawTextBlock(QPainter& p, const QRectF& r, const TitlePreviewColors::Tint& tint, double border,
                       const QString& text, double fontFraction, double fontMax, bool bold)
    {
        p.setPen(QPen(tint.border, border));
        p.setBrush(tint.fill);
        // A pen is centred on the outline it draws, so an inset of half its width keeps the border
        // inside the block: 0.75 for the title's 1.5.
        p.drawRoundedRect(r.adjusted(border / 2, border / 2, -border / 2, -border / 2), 3, 3);
        p.setPen(tint.text);
        drawTwoLines(p, r.adjusted(4, 2, -4, -2), text,
                     pixelFont(font(), sized(fontFraction, r.height(), 7, fontMax), bold));
    }

    void drawField(QPainter& p, const QRectF& r, const TitlePreviewColors::Tint& tint, const QString& label,
                   const QString& value)
    {
        p.setPen(QPen(tint.border, 1));
        p.setBrush(tint.fill);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        const QFont f = pixelFont(font(), sized(0.38, r.height(), 7, 14), false);
        // With no value the label stands alone, without the colon, so an unfilled block still
        // tells what belongs there.
        const QString text = value.isEmpty() ? label : label + QStringLiteral(": ") + value;
        const QRectF inner = r.adjusted(6, 0, -6, 0);
        p.setFont(f);
        p.setPen(tint.text);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(text, Qt::ElideRight, inner.width()));
    }

    void drawPhoto(QPainter& p, const QRectF& r, const TitlePreviewColors& c)
    {
        const QPixmap pix = image(photo_, owner_->page_.photoPath);
        // Null covers both no photo chosen and a photo the cache has not delivered, so the
        // placeholder also bridges the loading time.
        if (pix.isNull()) {
            p.setPen(QPen(c.photo.border, 1));
            p.setBrush(c.photo.fill);
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            drawPlaceholder(p, r, IconKind::Image, sized(0.3, r.height(), 12, 48),
                            AppLocalizations::of(this).titlePreviewPhoto(), sized(0.12, r.height(), 7, 14),
                            c.photo.text);
            return;
        }
        // Cropped to fill the block: the part of the photo with the block's shape.
        const QSizeF source = pix.size();
        // The larger ratio makes the photo cover the block in both directions. A photo of 400 by
        // 200 in a block of 100 by 100 has ratios 0.25 and 0.5; at 0.5 the visible part is 200 by
        // 200, taken from x 100, and both sides lose 100.
        const double scale = std::max(r.width() / source.width(), r.height() / source.height());
        const QSizeF part(r.width() / scale, r.height() / scale);
        const QRectF from((source.width() - part.width()) / 2, (source.height() - part.height()) / 2, part.width(),
                          part.height());
        p.drawPixmap(r, pix, from);
    }

    void drawCertification(QPainter& p, const QRectF& r, const TitlePreviewColors& c)
    {
        p.setPen(QPen(c.certification.border, 1));
        p.setBrush(c.certification.fill);
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        const QPixmap pix = image(certification_, owner_->certificationLogo_);
        if (pix.isNull()) {
            drawPlaceholder(p, r, IconKind::Verified, sized(0.3, r.height(), 12, 40),
                            AppLocalizations::of(this).titlePreviewCertification(), sized(0.15, r.height(), 7, 13),
                            c.certification.text);
            return;
        }
        // Unlike the photo, the logo is shown whole: 400 by 200 in a block of 100 by 100 becomes
        // 100 by 50, centred, with the block's fill visible above and below.
        const QSizeF fitted = QSizeF(pix.size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(r.center().x() - fitted.width() / 2, r.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height()),
                     pix, QRectF(QPointF(0, 0), QSizeF(pix.size())));
    }

    TitlePagePreview* owner_;
    // Each role holds its own image; sharing one would make different paths replace each other
    // within a single paint.
    Held background_;
    Held photo_;
    Held certification_;
    QHash<QString, QPixmap> icons_;
};

// Paints from back to front: shadow, page, background logo, then the blocks. Block places come
// from working_ and not from page_, which is how a drag shows before anything is stored.
// Placeholder words and labels are looked up on each paint, so a language change needs only a
// repaint.
void TitlePagePreview::Canvas::paintEvent(QPaintEvent*)
{
    const TitlePreviewColors& c = TitlePreviewColors::colors();
    const auto t = AppLocalizations::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF pg = page();

    p.setPen(Qt::NoPen);
    p.setBrush(c.pageShadow);
    p.drawRect(pg.translated(0, 2));
    p.setBrush(c.page);
    p.setPen(QPen(c.pageBorder, 1));
    p.drawRect(pg.adjusted(0.5, 0.5, -0.5, -0.5));

    const QPixmap logo = image(background_, owner_->backgroundLogo_);
    if (logo.isNull()) {
        drawPlaceholder(p, pg, IconKind::Building, sized(0.3, pg.height(), 12, 40), t.titlePreviewLogo(),
                        sized(0.15, pg.height(), 7, 13), c.placeholder);
    } else {
        // The inset of 1 leaves the page's border free of the tint.
        p.fillRect(pg.adjusted(1, 1, -1, -1), c.logoTint);
        const QSizeF fitted = QSizeF(logo.size()).scaled(pg.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(pg.center().x() - fitted.width() / 2, pg.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height()),
                     logo, QRectF(QPointF(0, 0), QSizeF(logo.size())));
    }

    const TitlePage& record = owner_->page_;
    // hitTest walks this same order backwards, so the block seen on top is the one that takes the
    // pointer. Each handle is painted along with its block, which means a later block can cover
    // it.
    for (const TitleBlock kind : owner_->shownBlocks()) {
        const QRectF r = block(owner_->workingBlock(kind));
        switch (kind) {
        case TitleBlock::Title:
            drawTextBlock(p, r, c.title, 1.5, owner_->title_.isEmpty() ? t.titlePreviewTitle() : owner_->title_, 0.28,
                          18, true);
            break;
        case TitleBlock::Subtitle:
            drawTextBlock(p, r, c.subtitle, 1,
                          owner_->subtitle_.isEmpty() ? t.titlePreviewSubtitle() : owner_->subtitle_, 0.3, 14, false);
            break;
        case TitleBlock::Date: {
            // Only a start and an end together make a period; the value then reads "start t/m
            // end". With just a start date the label is the one for a single date.
            const bool period = !record.inspectionDate.isEmpty() && !record.inspectionDateEnd.isEmpty();
            QString value = record.inspectionDate;
            if (!record.inspectionDateEnd.isEmpty())
                value += QStringLiteral(" t/m ") + record.inspectionDateEnd;
            drawField(p, r, c.date, period ? t.titlePreviewPeriod() : t.titlePreviewDate(), value);
            break;
        }
        case TitleBlock::Code: drawField(p, r, c.code, t.titlePreviewCode(), record.identificationCode); break;
        case TitleBlock::Project: drawField(p, r, c.project, t.titlePreviewProject(), record.projectNumber); break;
        case TitleBlock::Photo: drawPhoto(p, r, c); break;
        case TitleBlock::AddressName: drawField(p, r, c.address, t.titlePreviewAddress(), owner_->address_); break;
        case TitleBlock::Logo: drawCertification(p, r, c); break;
        }
        if (!owner_->locked_) {
            // Centred on the block's lower right corner, so half of it sticks out each way. The
            // overhang around the page makes room for this when a block touches the page's edge.
            const QRectF handle(r.right() - kOverhang, r.bottom() - kOverhang, handleSize, handleSize);
            p.setPen(QPen(c.handleBorder, 1));
            p.setBrush(c.handleFill);
            p.drawRoundedRect(handle.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            const int iconSize = 11;
            p.drawPixmap(QPointF(handle.center().x() - iconSize / 2.0, handle.center().y() - iconSize / 2.0),
                         icon(IconKind::Resize, c.handleIcon, iconSize));
        }
    }
}

// A header row whose every part but the lock button folds the card.
namespace {
class FoldingRow : public QWidget {
public:
    FoldingRow(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent)
        , onClick_(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Labels in the row leave mouse events to it, while the tool buttons keep theirs, so one
        // click is not handled twice. A release outside the row does nothing, which lets the user
        // slide off to cancel.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

QLabel* iconLabel(QWidget* parent, IconKind kind, int size)
{
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::pixmap(kind, Theme::colors().onSurfaceVariant, size, label->devicePixelRatioF()));
    return label;
}
} // namespace

TitlePagePreview::TitlePagePreview(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Card"));
    setProperty("card", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(8);

    auto* header = new FoldingRow(this, [this] { setExpanded(!expanded_); });
    header->setObjectName(QStringLiteral("TitlePreviewHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(iconLabel(header, IconKind::DragHandle, 20));
    heading_ = new QLabel(header);
    heading_->setObjectName(QStringLiteral("TitlePreviewHeading"));
    heading_->setProperty("titlePreviewHeading", true);
    heading_->setWordWrap(true);
    row->addWidget(heading_, 1);
    lock_ = new QToolButton(header);
    lock_->setObjectName(QStringLiteral("TitlePreviewLock"));
    lock_->setProperty("titlePreviewLock", true);
    lock_->setIconSize(QSize(22, 22));
    lock_->setCursor(Qt::PointingHandCursor);
    // The click is only passed on and does not change the lock here. The lock state, its icon and
    // its tooltip follow when setLocked is called.
    connect(lock_, &QToolButton::clicked, this, &TitlePagePreview::lockToggled);
    row->addWidget(lock_);
    chevron_ = new QToolButton(header);
    chevron_->setObjectName(QStringLiteral("TitlePreviewFold"));
    chevron_->setAutoRaise(true);
    chevron_->setIconSize(QSize(22, 22));
    connect(chevron_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
    row->addWidget(chevron_);
    layout->addWidget(header);

    body_ = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(6);
    // The layout moves the canvas under body_, so folding hides it together with the hints. Its
    // owner_ still points to the preview, so the canvas never has to look it up through its
    // parent.
    canvas_ = new Canvas(this);
    bodyLayout->addWidget(canvas_);
    auto* hints = new QHBoxLayout;
    hints->setSpacing(6);
    hints->addStretch(1);
    hints->addWidget(iconLabel(body_, IconKind::Move, 14));
    moveHint_ = new QLabel(body_);
    moveHint_->setObjectName(QStringLiteral("TitlePreviewHint"));
    moveHint_->setProperty("titlePreviewHint", true);
    hints->addWidget(moveHint_);
    hints->addSpacing(12);
    hints->addWidget(iconLabel(body_, IconKind::Resize, 14));
    resizeHint_ = new QLabel(body_);
    resizeHint_->setObjectName(QStringLiteral("TitlePreviewHint"));
    resizeHint_->setProperty("titlePreviewHint", true);
    hints->addWidget(resizeHint_);
    hints->addStretch(1);
    bodyLayout->addLayout(hints);
    layout->addWidget(body_);

    // Must come last: it writes to the heading, both buttons, both hints and the canvas, which all
    // have to exist by now.
    retranslate();
}

TitlePagePreview::~TitlePagePreview() = default;

// Defined here because the conversion to QWidget* needs the full Canvas class, which exists only
// in this file.
QWidget* TitlePagePreview::canvas() const
{
    return canvas_;
}

// Takes over a block's place only where the stored one differs from the previous page's, or on the
// first call. A page that arrives with, say, a new project number during a drag therefore leaves
// the dragged block where the pointer has it. It also means that passing the old layout again does
// not undo a drag.
void TitlePagePreview::setPage(const TitlePage& page)
{
    for (std::size_t i = 0; i < working_.size(); ++i) {
        const auto kind = static_cast<TitleBlock>(i);
        const LayoutBlock stored = LayoutBlock::of(page, kind);
        if (!hasPage_ || !(stored == LayoutBlock::of(page_, kind)))
            working_[i] = stored;
    }
    // Only after the loop, which compares against the previous page.
    page_ = page;
    hasPage_ = true;
    canvas_->update();
}

void TitlePagePreview::setTitleText(const QString& text)
{
    if (text == title_)
        return;
    title_ = text;
    canvas_->update();
}

void TitlePagePreview::setSubtitleText(const QString& text)
{
    if (text == subtitle_)
        return;
    subtitle_ = text;
    canvas_->update();
}

void TitlePagePreview::setBackgroundLogo(const std::optional<QString>& path)
{
    backgroundLogo_ = path;
    canvas_->update();
}

void TitlePagePreview::setCertificationLogo(const std::optional<QString>& path)
{
    // An empty path becomes no path, because shownBlocks looks only at whether there is one. A
    // path whose image has not loaded still shows the block, with its placeholder.
    certificationLogo_ = path && !path->isEmpty() ? path : std::nullopt;
    canvas_->update();
}

void TitlePagePreview::setAddressName(const QString& name)
{
    if (name == address_)
        return;
    address_ = name;
    canvas_->update();
}

void TitlePagePreview::setLocked(bool locked)
{
    if (locked == locked_)
        return;
    locked_ = locked;
    // Ends a drag in progress without layoutChanged: the release that follows finds no gesture.
    if (locked)
        gesture_.reset();
    updateHeader();
    // No mouse move need follow the lock click, so a move or resize cursor left on the canvas is
    // cleared here.
    canvas_->unsetCursor();
    canvas_->update();
}

void TitlePagePreview::setExpanded(bool expanded)
{
    expanded_ = expanded;
    body_->setVisible(expanded);
    updateHeader();
}

QRectF TitlePagePreview::pageRect() const
{
    return canvas_->page();
}

// Uses the working place, so it follows a drag at once. The result is in canvas coordinates, the
// same as the mouse positions given to hitTest.
QRectF TitlePagePreview::blockRect(TitleBlock block) const
{
    return canvas_->block(workingBlock(block));
}

// The order is the stacking order, bottom first, for both painting and hit testing. The
// certification logo is included only when a path is set, and then lies on top.
std::vector<TitleBlock> TitlePagePreview::shownBlocks() const
{
    std::vector<TitleBlock> blocks{TitleBlock::Title,   TitleBlock::Subtitle, TitleBlock::Date,       TitleBlock::Code,
                                   TitleBlock::Project, TitleBlock::Photo,    TitleBlock::AddressName};
    if (certificationLogo_)
        blocks.push_back(TitleBlock::Logo);
    return blocks;
}

std::optional<std::pair<TitleBlock, TitlePagePreview::Mode>> TitlePagePreview::hitTest(QPointF point) const
{
    if (locked_)
        return std::nullopt;
    const std::vector<TitleBlock> blocks = shownBlocks();
    // Later blocks lie on top, so they take the pointer first.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const QRectF r = blockRect(*it);
        // Only the quarter of the handle inside the block counts for resizing. It must be tested
        // before the block itself, which contains it and would turn every resize into a move.
        const QRectF handleInside(r.right() - kOverhang, r.bottom() - kOverhang, kOverhang, kOverhang);
        if (handleInside.contains(point))
            return std::pair{*it, Mode::Resize};
        if (r.contains(point))
            return std::pair{*it, Mode::Move};
    }
    return std::nullopt;
}

void TitlePagePreview::press(QPointF point)
{
    const auto hit = hitTest(point);
    if (!hit)
        return;
    gesture_ = Gesture{hit->first, hit->second, point};
}

void TitlePagePreview::drag(QPointF point)
{
    const QRectF pg = canvas_->page();
    // The page's width and height are divisors below, so an empty page must stop here.
    if (!gesture_ || pg.isEmpty())
        return;
    const QPointF delta = point - gesture_->last;
    // Each step is measured from the previous one, not from the press, because the block already
    // holds the earlier steps. Measuring from the press would add them again.
    gesture_->last = point;
    gesture_->moved = true;
    LayoutBlock& b = working_[index(gesture_->block)];
    // Pointer distance becomes a page fraction: 20 on a page 400 wide is 0.05.
    const double dx = delta.x() / pg.width();
    const double dy = delta.y() / pg.height();
    b = gesture_->mode == Mode::Move ? b.moved(dx, dy) : b.resized(dx, dy);
    canvas_->update();
}

void TitlePagePreview::release()
{
    if (!gesture_)
        return;
    const Gesture ended = *gesture_;
    // The gesture is closed before the signal goes out, so a slot that calls setPage or setLocked
    // meets a preview that is no longer dragging.
    gesture_.reset();
    // A click without a move changes nothing, so nothing is reported.
    if (!ended.moved)
        return;
    // Only the dragged block's place goes into the copy. page_ keeps the old layout until setPage
    // brings a new one.
    TitlePage changed = page_;
    workingBlock(ended.block).storeIn(changed, ended.block);
    Q_EMIT layoutChanged(changed);
}

void TitlePagePreview::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void TitlePagePreview::retranslate()
{
    const auto t = AppLocalizations::of(this);
    moveHint_->setText(t.titlePreviewMoveHint());
    resizeHint_->setText(t.titlePreviewResizeHint());
    updateHeader();
    canvas_->update();
}

void TitlePagePreview::updateHeader()
{
    const auto t = AppLocalizations::of(this);
    heading_->setText(locked_ ? t.titlePreviewLockedHeading() : t.titlePreviewUnlockedHeading());
    lock_->setIcon(Icons::icon(locked_ ? IconKind::LockClosed : IconKind::LockOpen, Theme::colors().primary, 22));
    // The tooltip names what a click is for, while the icon shows the present state: a closed lock
    // comes with the unlock text.
    lock_->setToolTip(locked_ ? t.titlePreviewUnlock() : t.titlePreviewLock());
    chevron_->setIcon(Icons::icon(expanded_ ? IconKind::ChevronUp : IconKind::ChevronDown, {}, 22));
}

} // namespace dovalek
