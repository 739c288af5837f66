/*
 * Draws icons as strokes and shapes in code, so one drawing serves different sizes and colours.
 * Icons::icon() calls Icons::pixmap() once for the normal and once for the disabled look; pixmap()
 * prepares a transparent canvas, scales the painter from the 24-unit grid to the wanted size and
 * hands over to draw(), which picks the shapes by kind. Colours end up in the pixels, so an icon
 * made before a theme change keeps its old ones until it is made again. Coordinates grow to the
 * right and down, while Qt's arc angles grow counter-clockwise from three o'clock.
 */
#include "app/ui/icons.h"

#include "app/ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace dovalek {

namespace {

// The outline of a cloud, from its lower left round to its lower right; the
// bottom is left open.
QPainterPath cloudOutline()
{
    // arcTo() first draws a straight line from the current point to the arc's start, which joins
    // the three bumps into one path. The negative sweeps run clockwise: the left bump goes from
    // its bottom (6, 17) to its top (6, 10), the middle one from 160 to 10 degrees, and the right
    // one from (18, 9) down to (18, 17).
    QPainterPath cloud;
    cloud.moveTo(7, 17);
    cloud.arcTo(QRectF(2.5, 10, 7, 7), 270, -180);
    cloud.arcTo(QRectF(6.5, 4.5, 10, 10), 160, -150);
    cloud.arcTo(QRectF(14.5, 9, 7, 8), 90, -180);
    return cloud;
}

// Every icon is drawn on a 24 x 24 grid with a 2-unit stroke.
void draw(QPainter& p, IconKind kind, const QColor& color)
{
    // The pen width is in grid units and scales with the painter. The round cap also matters for
    // drawPoint(): a point comes out as a round dot 2 units wide, which several icons below rely
    // on.
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Shapes are outlines unless a case sets a brush. A case may leave its own pen and brush
    // behind, because nothing else is drawn after it.
    p.setBrush(Qt::NoBrush);
    // There is no default case: a kind without a case of its own leaves the pixmap blank, and a
    // compiler that checks enum switches can point it out.
    switch (kind) {
    case IconKind::Back:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    case IconKind::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case IconKind::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 5.5, 5.5);
        p.drawLine(QPointF(14.8, 14.8), QPointF(19.5, 19.5));
        break;
    case IconKind::More:
        // Without a pen the dots keep their exact radius of 1.9; the 2-unit stroke would add 1
        // unit all round.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double y : {5.5, 12.0, 18.5})
            p.drawEllipse(QPointF(12, y), 1.9, 1.9);
        break;
    case IconKind::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case IconKind::Delete:
        p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
        p.drawPolyline(QPolygonF({QPointF(9.5, 7), QPointF(9.5, 4.5), QPointF(14.5, 4.5), QPointF(14.5, 7)}));
        p.drawPolyline(QPolygonF({QPointF(6.5, 7), QPointF(7.5, 19.5), QPointF(16.5, 19.5), QPointF(17.5, 7)}));
        p.drawLine(QPointF(10.3, 10.5), QPointF(10.5, 16));
        p.drawLine(QPointF(13.7, 10.5), QPointF(13.5, 16));
        break;
    case IconKind::Edit:
        p.drawPolygon(QPolygonF(
            {QPointF(5, 19), QPointF(5.5, 15.5), QPointF(15.5, 5.5), QPointF(18.5, 8.5), QPointF(8.5, 18.5)}));
        p.drawLine(QPointF(13.5, 7.5), QPointF(16.5, 10.5));
        break;
    case IconKind::Check: p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)})); break;
    case IconKind::Pin: {
        // One closed drop: from the tip (12, 21) up the left side to (5, 9.5), which is the
        // 180-degree point of the circle, clockwise over the top to (19, 9.5), and back down to
        // the tip as a mirror image.
        QPainterPath path;
        path.moveTo(12, 21);
        path.cubicTo(12, 21, 5, 14.5, 5, 9.5);
        path.arcTo(QRectF(5, 2.5, 14, 14), 180, -180);
        path.cubicTo(19, 14.5, 12, 21, 12, 21);
        p.drawPath(path);
        p.drawEllipse(QPointF(12, 9.5), 2.5, 2.5);
        break;
    }
    case IconKind::Camera:
        p.drawRoundedRect(QRectF(3, 7, 18, 12.5), 2.5, 2.5);
        p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(9.5, 4.5), QPointF(14.5, 4.5), QPointF(16, 7)}));
        p.drawEllipse(QPointF(12, 13.2), 3.5, 3.5);
        break;
    case IconKind::Image:
    case IconKind::AddPhoto:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2.5, 2.5);
        p.drawPolyline(
            QPolygonF({QPointF(4, 17), QPointF(9, 12), QPointF(13, 16), QPointF(15.5, 13.5), QPointF(20, 18)}));
        if (kind == IconKind::Image) {
            p.drawEllipse(QPointF(15.5, 9), 1.6, 1.6);
        } else {
            // The badge is a filled disc over the frame's top right corner, so it must come after
            // the frame. Its plus uses the theme's card colour instead of the icon's, or it would
            // vanish in the disc; on a card it looks cut out.
            p.setBrush(color);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(18.5, 6), 5, 5);
            p.setPen(QPen(Theme::colors().card, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(18.5, 3.5), QPointF(18.5, 8.5));
            p.drawLine(QPointF(16, 6), QPointF(21, 6));
        }
        break;
    case IconKind::Download:
    case IconKind::Upload: {
        const bool down = kind == IconKind::Download;
        // Both arrows share this shaft and the tray; only the head differs, with its tip at y 15.5
        // for a download and at y 3.5 for an upload.
        p.drawLine(QPointF(12, 4), QPointF(12, 15));
        if (down)
            p.drawPolyline(QPolygonF({QPointF(7, 10.5), QPointF(12, 15.5), QPointF(17, 10.5)}));
        else
            p.drawPolyline(QPolygonF({QPointF(7, 8.5), QPointF(12, 3.5), QPointF(17, 8.5)}));
        p.drawPolyline(QPolygonF({QPointF(4.5, 15), QPointF(4.5, 19.5), QPointF(19.5, 19.5), QPointF(19.5, 15)}));
        break;
    }
    case IconKind::DragHandle:
        for (double y : {8.0, 12.0, 16.0})
            p.drawLine(QPointF(5, y), QPointF(19, y));
        break;
    case IconKind::ChevronDown: p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)})); break;
    case IconKind::ChevronUp: p.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)})); break;
    case IconKind::Info:
    case IconKind::Warning:
        if (kind == IconKind::Info) {
            p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
            p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
            // The dot of the "i" is a single point that the round cap widens to 2 units.
            p.drawPoint(QPointF(12, 7.6));
        } else {
            p.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(21, 19.5), QPointF(3, 19.5)}));
            p.drawLine(QPointF(12, 9.5), QPointF(12, 13.5));
            p.drawPoint(QPointF(12, 16.6));
        }
        break;
    case IconKind::Settings: {
        // Eight flat teeth around a ring.
        QPolygonF gear;
        // The teeth stand 45 degrees apart, and each adds four points: base, tip, tip, base, at
        // offsets in radians from its middle. For i = 0 these are about (18.3, 10.1), (20.9,
        // 10.5), (20.9, 13.5) and (18.3, 13.9). The polygon's edge from one tooth's last base
        // point to the next tooth's first forms the gap, and drawPolygon() closes the ring after
        // 32 points.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            for (auto [da, r] :
                 {std::pair{-0.30, 6.6}, std::pair{-0.17, 9.0}, std::pair{0.17, 9.0}, std::pair{0.30, 6.6}})
                gear << QPointF(12 + r * std::cos(a + da), 12 + r * std::sin(a + da));
        }
        p.drawPolygon(gear);
        p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
        break;
    }
    case IconKind::Document:
        p.drawPolygon(
            QPolygonF({QPointF(6, 3.5), QPointF(14, 3.5), QPointF(18.5, 8), QPointF(18.5, 20.5), QPointF(6, 20.5)}));
        p.drawPolyline(QPolygonF({QPointF(14, 3.5), QPointF(14, 8), QPointF(18.5, 8)}));
        p.drawLine(QPointF(9, 12.5), QPointF(15.5, 12.5));
        p.drawLine(QPointF(9, 16), QPointF(15.5, 16));
        break;
    case IconKind::Share:
        p.drawEllipse(QPointF(17.5, 6), 2.5, 2.5);
        p.drawEllipse(QPointF(6.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(17.5, 18), 2.5, 2.5);
        p.drawLine(QPointF(8.8, 10.8), QPointF(15.2, 7.2));
        p.drawLine(QPointF(8.8, 13.2), QPointF(15.2, 16.8));
        break;
    case IconKind::Language:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawEllipse(QRectF(8.5, 3.5, 7, 17));
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
        break;
    case IconKind::Help:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        // drawArc() counts in sixteenths of a degree, unlike arcTo(), which takes whole degrees;
        // hence the factor 16 here and below. The hook runs clockwise from 160 to 160 - 250 = -90
        // degrees, the bottom of its circle at (12, 12.5), exactly where the stem starts.
        p.drawArc(QRectF(9, 6.5, 6, 6), 160 * 16, -250 * 16);
        p.drawLine(QPointF(12, 12.5), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    case IconKind::List:
        for (double y : {7.0, 12.0, 17.0}) {
            p.drawPoint(QPointF(5, y));
            p.drawLine(QPointF(9, y), QPointF(19.5, y));
        }
        break;
    case IconKind::Home:
        p.drawPolyline(QPolygonF({QPointF(3.5, 11.5), QPointF(12, 4), QPointF(20.5, 11.5)}));
        p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(6, 20), QPointF(18, 20), QPointF(18, 9.5)}));
        p.drawPolyline(QPolygonF({QPointF(10, 20), QPointF(10, 14.5), QPointF(14, 14.5), QPointF(14, 20)}));
        break;
    case IconKind::Network:
        p.drawRect(QRectF(9, 3.5, 6, 5));
        p.drawRect(QRectF(3, 15.5, 6, 5));
        p.drawRect(QRectF(15, 15.5, 6, 5));
        p.drawLine(QPointF(12, 8.5), QPointF(12, 12));
        p.drawPolyline(QPolygonF({QPointF(6, 15.5), QPointF(6, 12), QPointF(18, 12), QPointF(18, 15.5)}));
        break;
    case IconKind::Solar:
        p.drawPolygon(QPolygonF({QPointF(6, 5), QPointF(18, 5), QPointF(21, 16), QPointF(3, 16)}));
        p.drawLine(QPointF(4.5, 10.5), QPointF(19.5, 10.5));
        p.drawLine(QPointF(10, 5), QPointF(9, 16));
        p.drawLine(QPointF(14, 5), QPointF(15, 16));
        p.drawLine(QPointF(12, 16), QPointF(12, 20.5));
        p.drawLine(QPointF(8.5, 20.5), QPointF(15.5, 20.5));
        break;
    case IconKind::EmergencyExit:
        p.drawRect(QRectF(3.5, 5, 17, 14));
        p.drawEllipse(QPointF(10, 8.6), 1.3, 1.3);
        p.drawPolyline(
            QPolygonF({QPointF(7, 16.5), QPointF(9.5, 13.5), QPointF(10, 11), QPointF(12.5, 13), QPointF(13, 16.5)}));
        p.drawLine(QPointF(15, 12), QPointF(18.5, 12));
        p.drawPolyline(QPolygonF({QPointF(17, 10.5), QPointF(18.5, 12), QPointF(17, 13.5)}));
        break;
    case IconKind::Battery:
        p.drawRect(QRectF(7, 5, 10, 16));
        p.drawLine(QPointF(10, 3), QPointF(14, 3));
        p.drawPolyline(QPolygonF({QPointF(13, 8), QPointF(10.5, 13), QPointF(13.5, 13), QPointF(11, 18)}));
        break;
    case IconKind::Spanner: {
        p.drawLine(QPointF(5, 19), QPointF(12.5, 11.5));
        QPainterPath head;
        head.moveTo(12.5, 11.5);
        head.arcTo(QRectF(11, 3.5, 9.5, 9.5), 225, -300);
        p.drawPath(head);
        p.drawLine(QPointF(16, 5.5), QPointF(15.5, 8.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(18.5, 8));
        break;
    }
    case IconKind::Map:
        p.drawPolygon(QPolygonF({QPointF(3.5, 6), QPointF(9, 4), QPointF(15, 6), QPointF(20.5, 4), QPointF(20.5, 18),
                                 QPointF(15, 20), QPointF(9, 18), QPointF(3.5, 20)}));
        p.drawLine(QPointF(9, 4), QPointF(9, 18));
        p.drawLine(QPointF(15, 6), QPointF(15, 20));
        break;
    case IconKind::Table:
        p.drawRect(QRectF(3.5, 5, 17, 14));
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(3.5, 14.2), QPointF(20.5, 14.2));
        p.drawLine(QPointF(9.5, 5), QPointF(9.5, 19));
        break;
    case IconKind::PaperClip: {
        // One unbroken wire winding inwards: down the right side, round the large bottom bend of
        // radius 3.5, up the left, over the top bend of 2.5, down again and round the inner bend
        // of 1.5. Each bend starts on the x of the line before it, so moving a line means moving
        // its bend too.
        QPainterPath clip;
        clip.moveTo(15.5, 7.5);
        clip.lineTo(15.5, 16);
        clip.arcTo(QRectF(8.5, 13, 7, 7), 0, -180);
        clip.lineTo(8.5, 6.5);
        clip.arcTo(QRectF(8.5, 3, 5, 5), 180, -180);
        clip.lineTo(13.5, 15.5);
        clip.arcTo(QRectF(10.5, 14, 3, 3), 0, -180);
        clip.lineTo(10.5, 8);
        p.drawPath(clip);
        break;
    }
    case IconKind::Checklist:
        for (double y : {7.0, 12.5, 18.0}) {
            // The tick is placed relative to its row: for y = 7 it goes through (3.5, 7), (5, 8.5)
            // and (8, 5.5).
            p.drawPolyline(QPolygonF({QPointF(3.5, y), QPointF(5, y + 1.5), QPointF(8, y - 1.5)}));
            p.drawLine(QPointF(11, y), QPointF(20.5, y));
        }
        break;
    case IconKind::Clipboard:
    case IconKind::ClipboardCheck:
        p.drawRect(QRectF(5.5, 5, 13, 16));
        p.drawRect(QRectF(9, 3, 6, 3.5));
        if (kind == IconKind::ClipboardCheck) {
            p.drawPolyline(QPolygonF({QPointF(8.5, 13.5), QPointF(11, 16), QPointF(15.5, 11)}));
        } else {
            p.drawLine(QPointF(8.5, 11), QPointF(15.5, 11));
            p.drawLine(QPointF(8.5, 15), QPointF(15.5, 15));
        }
        break;
    case IconKind::CloudDownload:
    case IconKind::CloudUpload: {
        // The cloud is open below, where the arrow passes through it.
        p.drawPath(cloudOutline());
        // The shaft at x 12 runs between the outline's open ends at x 7 and x 18. It serves both
        // directions: the download head sits on its lower end, the upload head on its upper end.
        p.drawLine(QPointF(12, 11), QPointF(12, 20.5));
        if (kind == IconKind::CloudDownload)
            p.drawPolyline(QPolygonF({QPointF(9.5, 18), QPointF(12, 20.5), QPointF(14.5, 18)}));
        else
            p.drawPolyline(QPolygonF({QPointF(9.5, 13.5), QPointF(12, 11), QPointF(14.5, 13.5)}));
        break;
    }
    case IconKind::CloudSync: {
        // The cloud with its lower right left open for a ring of two arrows
        // going round, finer than the outline so that they stay apart.
        QPainterPath cloud;
        cloud.moveTo(9.5, 17);
        cloud.lineTo(7, 17);
        cloud.arcTo(QRectF(2.5, 10, 7, 7), 270, -180);
        cloud.arcTo(QRectF(6.5, 4.5, 10, 10), 160, -150);
        // The right bump stops after 30 of its 180 degrees, near (19.8, 9.5), which leaves room
        // for the ring, whose centre line spans x 12.4 to 19.6 and y 12.9 to 20.1.
        cloud.arcTo(QRectF(14.5, 9, 7, 8), 90, -30);
        p.drawPath(cloud);
        p.setPen(QPen(color, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF centre(16, 16.5);
        const double radius = 3.6;
        const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        // The two arcs cover 40 to 180 and 220 to 360 degrees, leaving two gaps of 40 degrees.
        // Their ends at 180 and 360 (that is, 0) are the angles of the heads below, so changing an
        // arc means changing the loop's list as well.
        p.drawArc(ring, 40 * 16, 140 * 16);
        p.drawArc(ring, 220 * 16, 140 * 16);
        // Each arc ends in a head pointing on round the ring (counter-clockwise).
        for (const double degrees : {180.0, 0.0}) {
            const double a = degrees * M_PI / 180.0;
            const QPointF tip(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
            // `along` is the unit direction of travel and `out` points away from the centre; the
            // sine is negated because y grows downwards. At 180 degrees the tip is (12.4, 16.5),
            // `along` is (0, 1), straight down, and `out` is (-1, 0), so the head's wings start at
            // (10.7, 14.8) and (14.1, 14.8), behind the tip on either side of the ring.
            const QPointF along(-std::sin(a), -std::cos(a));
            const QPointF out(std::cos(a), -std::sin(a));
            p.drawPolyline(QPolygonF({tip - along * 1.7 + out * 1.7, tip, tip - along * 1.7 - out * 1.7}));
        }
        break;
    }
    case IconKind::Building:
        p.drawRect(QRectF(5, 3.5, 10, 17));
        p.drawPolyline(QPolygonF({QPointF(15, 9), QPointF(19.5, 9), QPointF(19.5, 20.5)}));
        p.drawLine(QPointF(3.5, 20.5), QPointF(20.5, 20.5));
        for (double y : {7.5, 11.5, 15.5}) {
            p.drawPoint(QPointF(8.5, y));
            p.drawPoint(QPointF(11.5, y));
        }
        break;
    case IconKind::Folder:
        p.drawPolygon(QPolygonF({QPointF(3.5, 6), QPointF(9.5, 6), QPointF(11.5, 8), QPointF(20.5, 8),
                                 QPointF(20.5, 19), QPointF(3.5, 19)}));
        break;
    case IconKind::Undo:
        p.drawPolyline(QPolygonF({QPointF(8, 5.5), QPointF(4.5, 9), QPointF(8, 12.5)}));
        p.drawArc(QRectF(4.5, 9, 15, 10), 90 * 16, -180 * 16);
        p.drawLine(QPointF(12, 19), QPointF(8, 19));
        break;
    case IconKind::Lightbulb:
        // The glass leaves out the lowest quarter of its circle: from 225 degrees clockwise over
        // the top to -45. Those ends lie at about (7.8, 13.2) and (16.2, 13.2), where the two
        // sides of the neck take over.
        p.drawArc(QRectF(6, 3, 12, 12), 225 * 16, -270 * 16);
        p.drawLine(QPointF(7.8, 13.2), QPointF(9.5, 16.5));
        p.drawLine(QPointF(16.2, 13.2), QPointF(14.5, 16.5));
        p.drawLine(QPointF(9.5, 16.5), QPointF(14.5, 16.5));
        p.drawLine(QPointF(10, 19.5), QPointF(14, 19.5));
        break;
    case IconKind::Shield:
        p.drawPolygon(QPolygonF(
            {QPointF(12, 3), QPointF(19.5, 6), QPointF(19, 12.5), QPointF(12, 21), QPointF(5, 12.5), QPointF(4.5, 6)}));
        p.drawPolyline(QPolygonF({QPointF(8.5, 12), QPointF(11, 14.5), QPointF(15.5, 9.5)}));
        break;
    case IconKind::Copy:
        p.drawRect(QRectF(8.5, 8.5, 11, 12));
        // Only the part of the rear sheet that shows is drawn. Its line stops before it reaches
        // the front sheet, so nothing has to be painted over and the icon works on any background.
        p.drawPolyline(
            QPolygonF({QPointF(5, 16), QPointF(4.5, 16), QPointF(4.5, 3.5), QPointF(15, 3.5), QPointF(15, 5)}));
        break;
    case IconKind::Refresh:
        // The arc covers 290 degrees from 60 round to 350, leaving 70 open. Its start, near (15.8,
        // 5.5), carries the arrow head.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 290 * 16);
        p.drawPolyline(QPolygonF({QPointF(15.5, 3.5), QPointF(16.2, 6.2), QPointF(13.2, 7.5)}));
        break;
    case IconKind::Article:
        p.drawRect(QRectF(4.5, 4, 15, 16));
        // The last line stops at x 13 instead of 16, like the end of a paragraph. Comparing
        // doubles with == holds here because y takes its value from the same literal, 15.5; a
        // change to that row has to be made in both places.
        for (double y : {8.5, 12.0, 15.5})
            p.drawLine(QPointF(8, y), QPointF(y == 15.5 ? 13 : 16, y));
        break;
    case IconKind::Review:
        p.drawRect(QRectF(4, 4, 16, 13));
        p.drawPolyline(QPolygonF({QPointF(8, 17), QPointF(8, 20.5), QPointF(12, 17)}));
        p.drawPolyline(QPolygonF({QPointF(8.5, 10.5), QPointF(11, 13), QPointF(15.5, 8)}));
        break;
    case IconKind::Sliders:
        // Each pair is a track's height and its knob's position. The track comes first, so that
        // the knob, filled with the card colour, hides the stretch of line behind it.
        for (auto [y, x] : {std::pair{6.5, 15.0}, std::pair{12.0, 8.0}, std::pair{17.5, 13.0}}) {
            p.drawLine(QPointF(3.5, y), QPointF(20.5, y));
            p.setBrush(Theme::colors().card);
            p.drawEllipse(QPointF(x, y), 2.2, 2.2);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case IconKind::LockClosed:
    case IconKind::LockOpen:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        // The closed shackle is the upper half of an ellipse, ending at (8, 9.5) and (16, 9.5),
        // and two short legs join it to the body. The open one is raised by 1.5 units and ends at
        // 30 degrees on the right, so that side hangs free and gets no leg.
        if (kind == IconKind::LockClosed)
            p.drawArc(QRectF(8, 4, 8, 11), 0, 180 * 16);
        else
            p.drawArc(QRectF(8, 2.5, 8, 11), 30 * 16, 150 * 16);
        p.drawLine(QPointF(8, 9.5), QPointF(8, 10.5));
        if (kind == IconKind::LockClosed)
            p.drawLine(QPointF(16, 9.5), QPointF(16, 10.5));
        p.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
        break;
    case IconKind::Save:
        p.drawPolygon(QPolygonF(
            {QPointF(4.5, 4.5), QPointF(16.5, 4.5), QPointF(19.5, 7.5), QPointF(19.5, 19.5), QPointF(4.5, 19.5)}));
        p.drawRect(QRectF(8, 4.5, 7, 4.5));
        p.drawEllipse(QPointF(12, 14.5), 2.3, 2.3);
        break;
    case IconKind::Move:
        p.drawLine(QPointF(12, 3.5), QPointF(12, 20.5));
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
        p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(12, 3.5), QPointF(14.5, 6)}));
        p.drawPolyline(QPolygonF({QPointF(9.5, 18), QPointF(12, 20.5), QPointF(14.5, 18)}));
        p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(3.5, 12), QPointF(6, 14.5)}));
        p.drawPolyline(QPolygonF({QPointF(18, 9.5), QPointF(20.5, 12), QPointF(18, 14.5)}));
        break;
    case IconKind::Resize:
        p.drawLine(QPointF(5, 19), QPointF(19, 5));
        p.drawPolyline(QPolygonF({QPointF(13, 5), QPointF(19, 5), QPointF(19, 11)}));
        p.drawPolyline(QPolygonF({QPointF(5, 13), QPointF(5, 19), QPointF(11, 19)}));
        break;
    case IconKind::Calendar:
        p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
        p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
        // The day dots are filled without a stroke, since the 2-unit pen would nearly double their
        // radius of 1.1.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double x : {8.5, 12.0, 15.5})
            p.drawEllipse(QPointF(x, 14.5), 1.1, 1.1);
        break;
    case IconKind::Pending:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14.5)}));
        break;
    case IconKind::Verified: {
        QPainterPath badge;
        // Sixteen points, 22.5 degrees apart, alternate between radius 9 and 7.4, which gives a
        // star of eight blunt points. It starts at (21, 12) for i = 0 and goes on to about (18.8,
        // 14.8) for i = 1.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            const double r = (i % 2 == 0) ? 9.0 : 7.4;
            const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
            if (i == 0)
                badge.moveTo(pt);
            else
                badge.lineTo(pt);
        }
        // Closing the path gives the first corner a round join like the others instead of two
        // loose line ends.
        badge.closeSubpath();
        // The pen stays on for the fill, so the badge reaches 1 unit further than its path, to
        // about 10 units from the centre.
        p.setBrush(color);
        p.drawPath(badge);
        // The tick lies on the filled badge and needs a colour other than the icon's to be seen.
        p.setPen(QPen(Theme::colors().card, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(8.3, 12.2), QPointF(11, 14.8), QPointF(15.8, 9.5)}));
        break;
    }
    case IconKind::DotFilled:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 6, 6);
        break;
    case IconKind::DotOpen: p.drawEllipse(QPointF(12, 12), 5.5, 5.5); break;
    case IconKind::Eye:
    case IconKind::EyeOff: {
        // Two curves meet in the corners of the eye. A quadratic curve gets only halfway to its
        // control point: the upper lid aims at y 2.5 and peaks at 0.5 * 12 + 0.5 * 2.5 = 7.25, the
        // lower one mirrors it at 16.75, so the iris of radius 3 fits between them.
        QPainterPath eye;
        eye.moveTo(2.5, 12);
        eye.quadTo(12, 2.5, 21.5, 12);
        eye.quadTo(12, 21.5, 2.5, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (kind == IconKind::EyeOff)
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    }
    case IconKind::Playlist:
        p.drawLine(QPointF(4, 6.5), QPointF(15, 6.5));
        p.drawLine(QPointF(4, 11.5), QPointF(15, 11.5));
        p.drawLine(QPointF(4, 16.5), QPointF(10, 16.5));
        p.drawLine(QPointF(17.5, 11), QPointF(17.5, 19.5));
        p.drawLine(QPointF(13.5, 15.5), QPointF(21.5, 15.5));
        break;
    case IconKind::Sweep:
        p.drawLine(QPointF(14, 4), QPointF(10, 12));
        p.drawPolygon(QPolygonF({QPointF(6.5, 12), QPointF(14, 12), QPointF(15.5, 20), QPointF(4, 20)}));
        p.drawLine(QPointF(8.5, 16), QPointF(8, 20));
        p.drawLine(QPointF(12, 16), QPointF(12.3, 20));
        p.drawLine(QPointF(18, 6), QPointF(21, 6));
        p.drawLine(QPointF(17.5, 10), QPointF(20.5, 10));
        break;
    case IconKind::Electrical:
        p.drawPolygon(QPolygonF({QPointF(13.5, 2.5), QPointF(5.5, 13.5), QPointF(11.5, 13.5), QPointF(10.5, 21.5),
                                 QPointF(18.5, 10.5), QPointF(12.5, 10.5)}));
        break;
    case IconKind::Person:
        p.drawEllipse(QRectF(8.5, 4, 7, 7));
        // The shoulders are the upper half of an ellipse centred on (12, 20); it ends at (5, 20)
        // and (19, 20), which the line below joins.
        p.drawArc(QRectF(5, 13.5, 14, 13), 0, 180 * 16);
        p.drawLine(QPointF(5, 20), QPointF(19, 20));
        break;
    case IconKind::ShapeRectangle: p.drawRect(QRectF(4.5, 4.5, 15, 15)); break;
    case IconKind::ShapeArrow:
        p.drawLine(QPointF(5, 19), QPointF(18, 6));
        p.drawPolyline(QPolygonF({QPointF(10, 5.5), QPointF(18.5, 5.5), QPointF(18.5, 14)}));
        break;
    case IconKind::ShapeDoubleArrow:
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        p.drawPolyline(QPolygonF({QPointF(11, 5.5), QPointF(18.5, 5.5), QPointF(18.5, 13)}));
        p.drawPolyline(QPolygonF({QPointF(5.5, 11), QPointF(5.5, 18.5), QPointF(13, 18.5)}));
        break;
    }
}

} // namespace

QPixmap Icons::pixmap(IconKind kind, const QColor& color, int size, qreal devicePixelRatio)
{
    // `size` is in logical pixels and the pixmap holds the device's: size 64 at ratio 2 makes 128
    // x 128. The ratio has to be set before the painter starts, so that the painter works in
    // logical pixels and the scale below needs only `size`.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn; the
    // transparent ground lets the icon lie on any surface.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // One grid unit becomes size / 24 logical pixels, strokes included: at size 20 the factor is
    // about 0.83 and the 2-unit stroke is about 1.7 pixels wide.
    p.scale(size / 24.0, size / 24.0);
    // An invalid colour, such as a default-made QColor, stands for the theme's usual icon colour.
    draw(p, kind, color.isValid() ? color : Theme::colors().onSurfaceVariant);
    return pm;
}

QIcon Icons::icon(IconKind kind, const QColor& color, int size)
{
    QIcon icon;
    // The fallback is settled here already, because the disabled look is derived from the actual
    // colour.
    const QColor c = color.isValid() ? color : Theme::colors().onSurfaceVariant;
    icon.addPixmap(pixmap(kind, c, size), QIcon::Normal);
    QColor disabled = c;
    // This replaces the colour's own alpha rather than multiplying it, so a colour that was
    // already translucent also ends at 38 percent. Parts drawn in the card colour, such as the
    // tick of the badge, are not dimmed.
    disabled.setAlphaF(0.38f);
    icon.addPixmap(pixmap(kind, disabled, size), QIcon::Disabled);
    return icon;
}

} // namespace dovalek
