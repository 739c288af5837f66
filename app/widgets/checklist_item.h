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
// shows no answer chosen. From the keyboard the line is one stop of the Tab
// chain: the arrows choose the answer before or after the chosen one, Space
// the one the ring stands on. The painting, the hit test and the keys are
// static, so a list delegate draws and answers its rows exactly like the control.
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
    // `ringed` (0 to 2) draws the keyboard's ring around that answer.
    static void paint(QPainter* painter, const QRect& area, const QString& label, const std::optional<QString>& value,
                      const QFont& font, int ringed = -1);
    // The answer under `pos`, if any.
    static std::optional<QString> answerAt(const QRect& area, QPoint pos);
    // The answer the keyboard stands on: the chosen one, else the first.
    static int keyboardAnswer(const std::optional<QString>& value);
    // The answer that `key` gives a line answered `value`: Left and Up the one
    // before, Right and Down the one after (no further than the ends), Space
    // the one the keyboard stands on; none for another key.
    static std::optional<QString> answerForKey(int key, const std::optional<QString>& value);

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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString label_;
    std::optional<QString> value_;
    std::optional<QString> pressed_;
};

} // namespace dovalek
