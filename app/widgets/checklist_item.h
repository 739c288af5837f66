#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

namespace dovalek {

// One answered line of a checklist: the label over three parts of the width,
// then "Ja", "Nee" and "N.v.t." one part each. A click on an answer reports it,
// also when it is already the chosen one; a value that is none of the three
// shows no answer chosen. The painting and the hit test are static, so a list
// delegate draws its rows exactly like the control.
class ChecklistItem : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChecklistItem)
public:
    // The three answers in the order offered: "Ja", "Nee", "N.v.t.". They are
    // stored as they stand and shown so in both languages.
    static const QStringList& answers();

    ChecklistItem(const QString& label, const std::optional<QString>& value, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    // Never emits.
    void setValue(const std::optional<QString>& value);
    std::optional<QString> value() const { return value_; }

    // Where the parts of a line go inside `area`.
    struct Geometry {
        QRect label;
        std::array<QRect, 3> answers;
    };
    static Geometry geometry(const QRect& area);
    // The width of one answer column in a line `width` wide: a sixth of it,
    // and never less than its answer's whole text ("N.v.t.") beside its circle.
    static int answerColumnWidth(int width);
    // The height a line needs at `width` (the label wraps).
    static int heightFor(const QString& label, const QFont& font, int width);
    static void paint(QPainter* painter, const QRect& area, const QString& label, const std::optional<QString>& value,
                      const QFont& font);
    // The answer under `pos`, if any.
    static std::optional<QString> answerAt(const QRect& area, QPoint pos);

    // The rectangle of one answer (0 "Ja", 1 "Nee", 2 "N.v.t.") in this control.
    QRect answerRect(int answer) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void answered(const QString& answer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    std::optional<QString> value_;
    std::optional<QString> pressed_;
};

} // namespace dovalek
