#pragma once

#include <QPolygonF>
#include <QWidget>

#include <vector>

class QPushButton;

namespace dovalek {

// A white area to sign in with the pointer, with "Wissen" and "Opslaan" under
// it. Saving a pad with strokes reports them as a stored signature (standard
// Base64 of a PNG: black strokes 2 wide on white, cropped to the strokes plus
// 2 on every side, one pixel per logical unit at any screen scale) and empties
// the pad; saving an empty pad does nothing.
class AppLocalizations;

class SignaturePad : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignaturePad)
public:
    static constexpr int padHeight = 150;
    static constexpr qreal penWidth = 2.0;
    static constexpr qreal margin = 2.0;

    explicit SignaturePad(QWidget* parent = nullptr);

    bool isEmpty() const { return strokes_.empty(); }
    void clear();
    // A stroke drawn from code (tests, a pen tablet's batch).
    void addStroke(const QPolygonF& stroke);
    const std::vector<QPolygonF>& strokes() const { return strokes_; }

    // The stored form of the strokes; empty for no strokes.
    static QString exportSignature(const std::vector<QPolygonF>& strokes);
    QString exportSignature() const { return exportSignature(strokes_); }

    // Does what the save button does.
    void save();

    // The drawing area's height (padHeight unless a page's form asks another).
    void setPadHeight(int height);
    // "Opslaan" in a page's own wording (a page kept in Dutch), read in the
    // current language like every other text.
    void setSaveText(QString (AppLocalizations::*text)() const);
    // A bin on "Wissen" and a check on "Opslaan", where a page shows them.
    void showButtonIcons();

    // The grey text of the empty pad; empty: the usual "Teken hier...".
    void setPlaceholderText(const QString& text);
    QString placeholderText() const { return placeholder_; }
    QWidget* canvas() const { return canvas_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* saveButton() const { return save_; }

Q_SIGNALS:
    // The strokes were saved as `signature`.
    void saved(const QString& signature);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void paintCanvas();

    QWidget* canvas_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* save_ = nullptr;
    QString (AppLocalizations::*saveText_)() const = nullptr;
    std::vector<QPolygonF> strokes_;
    bool drawing_ = false;
    QString placeholder_;
};

} // namespace dovalek
