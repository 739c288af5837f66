#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace dovalek {

// Page size of every document: A4 portrait in points.
inline constexpr double kPageWidth = 595.2756;
inline constexpr double kPageHeight = 841.8898;

// How a text run is set: the family is always the embedded report face.
struct TextStyle {
    double size = 12.0;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    bool operator==(const TextStyle&) const = default;
};

// How an image fills its target rectangle.
enum class ImageFit { Contain, Cover, Stretch, TopLeft };

// The encoded bytes of an image or the path of its file. Shared, so that a
// display list naming one logo on every page holds it once.
struct ImageSource {
    std::shared_ptr<const QByteArray> bytes;
    QString path;

    bool isNull() const { return !bytes && path.isEmpty(); }
};

struct TextItem {
    QPointF baseline; // left end of the baseline
    QString text;
    TextStyle style;
};

struct LineItem {
    QPointF from;
    QPointF to;
    QColor color;
    double width = 1.0;
};

// A rectangle, rounded when radius > 0; no fill or no pen when invalid.
struct RectItem {
    QRectF rect;
    QColor fill;
    QColor pen;
    double penWidth = 1.0;
    double radius = 0.0;
};

struct EllipseItem {
    QRectF rect;
    QColor fill;
    QColor pen;
    double penWidth = 1.0;
};

// The path is shared: QPainterPath cannot move without the risk of throwing,
// which would make every page's item list copy as it grows.
struct PathItem {
    std::shared_ptr<const QPainterPath> path;
    QColor fill;
    QColor pen;
    double penWidth = 1.0;
};

// An image drawn into target by its fit; the natural size is the decoded
// image's size after orientation, known at layout time.
struct ImageItem {
    QRectF target;
    ImageSource source;
    QSize naturalSize;
    ImageFit fit = ImageFit::Contain;
};

// Dark modules of a QR code, row by row, drawn as squares filling rect.
struct QrItem {
    QRectF rect;
    int size = 0;
    std::vector<bool> modules;
    QColor color = Qt::black;
};

using DisplayPrimitive = std::variant<TextItem, LineItem, RectItem, EllipseItem, PathItem, ImageItem, QrItem>;

// One positioned primitive; clip, when set, cuts everything outside it.
struct DisplayItem {
    DisplayPrimitive primitive;
    std::optional<QRectF> clip;
};

struct DisplayPage {
    QColor background; // invalid: white paper
    std::vector<DisplayItem> items;
};

struct DisplayList {
    std::vector<DisplayPage> pages;
};

} // namespace dovalek
