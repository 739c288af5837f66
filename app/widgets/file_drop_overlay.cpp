/*
 * Covers a widget with a tint, an icon and a line of text while files are dragged over it, and
 * passes on the paths that are dropped. The platform's drop handler is attached to the target, not
 * to the cover, and calls back into setHovering and drop. The cover is a child of the target and
 * follows its size through an event filter.
 */
#include "app/widgets/file_drop_overlay.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/widgets/file_drop.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace dovalek {

FileDropOverlay::FileDropOverlay(QWidget* target)
    : QWidget(target)
    , target_(target)
{
    setObjectName(QStringLiteral("FileDropOverlay"));
    // The drag and drop land on the target; the cover only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without this the cover would appear together with the target when that is first shown.
    hide();
    target->installEventFilter(this);
    // The callbacks hold a guarded pointer, so a call that arrives after the cover was deleted
    // does nothing.
    const QPointer<FileDropOverlay> self(this);
    auto onDrop = [self](const QStringList& paths) {
        if (self)
            self->drop(paths);
    };
    auto onHover = [self](bool hovering) {
        if (self)
            self->setHovering(hovering);
    };
    if (FileDrop::isInstalled())
        FileDrop::instance().attach(target, onDrop, onHover);
    else
        QtFileDrop().attach(target, onDrop, onHover);
}

void FileDropOverlay::setHovering(bool hovering)
{
    if (hovering) {
        // The cover is a child of the target, so the target's own rect is the right geometry.
        // Raising it each time puts it above children added since.
        setGeometry(target_->rect());
        raise();
    }
    setVisible(hovering);
}

void FileDropOverlay::drop(const QStringList& paths)
{
    // The cover goes before the signal, so it is not left showing while a slot works on the files
    // or opens a dialog.
    setHovering(false);
    Q_EMIT dropped(paths);
}

bool FileDropOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Only follows the new size; the event still goes on to the target.
    if (watched == target_ && event->type() == QEvent::Resize)
        setGeometry(target_->rect());
    return QWidget::eventFilter(watched, event);
}

void FileDropOverlay::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeColors& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = c.accentContainer;
    tint.setAlpha(220);
    p.fillRect(rect(), tint);
    p.setPen(QPen(c.accent, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The inset of 8 keeps the whole 2 pixel dashed line inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(8, 8, -8, -8), 12, 12);
    const int icon = 64;
    const QPoint centre = rect().center();
    // The icon ends at the centre and the text starts 8 below it: in a cover 400 high the centre
    // is 199, the icon starts at 135 and the text at 207.
    p.drawPixmap(QPoint(centre.x() - icon / 2, centre.y() - icon), Icons::pixmap(IconKind::Upload, c.accent, icon));
    QFont font = p.font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(c.info);
    p.drawText(QRect(16, centre.y() + 8, width() - 32, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

QString FileDropOverlay::text() const
{
    const AppLocalizations t = AppLocalizations::of(this);
    return text_ ? (t.*text_)() : t.fileDropRelease();
}

} // namespace dovalek
