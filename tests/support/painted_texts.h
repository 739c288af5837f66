/*
 * Renders a widget onto a device that draws nothing and keeps only the texts. QPainter sends its
 * operations to the recorder's engine, which lists text items in painting order and drops shapes
 * and images.
 */
#pragma once

// The texts a widget paints, each with the font it is painted in: for looks
// whose sizes pixels tell apart only roughly (a heading a point smaller).

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>

namespace dovalek::test {

struct PaintedText {
    QString text;
    QFont font;
};

class PaintedTextRecorder : public QPaintDevice {
public:
    explicit PaintedTextRecorder(QSize size)
        : size_(size)
    {
    }

    QPaintEngine* paintEngine() const override { return &engine_; }
    const QList<PaintedText>& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        // At 96 dots per inch 960 pixels are 254 mm, so a width of 480 gives 127. This has to
        // agree with the 96 returned below.
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 96; // the dots per inch
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claims every feature, so that QPainter passes operations on instead of emulating them
        // itself.
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            // One entry for each text item: a text painted in pieces, such as one wrapped over two
            // lines, gives several entries. The position is not kept.
            texts.push_back({item.text(), item.font()});
        }
        Type type() const override { return QPaintEngine::User; }

        QList<PaintedText> texts;
    };

    QSize size_;
    // Mutable because paintEngine() is const, yet painting through the pointer it returns adds to
    // the list.
    mutable Engine engine_;
};

// What `widget` and its children paint, as texts in their fonts.
inline QList<PaintedText> paintedTexts(QWidget* widget)
{
    PaintedTextRecorder device(widget->size());
    // The empty region stands for the whole widget; DrawChildren alone leaves the window
    // background out.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}

} // namespace dovalek::test
