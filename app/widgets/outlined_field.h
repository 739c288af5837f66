#pragma once

#include <QWidget>

class QHBoxLayout;

namespace dovalek {

// The outlined frame of the text inputs and drop-downs: a 1 px rounded outline
// with the label on it. The label sits inside the empty field and floats onto
// the outline when the field has focus or content; focus draws the outline 2 px
// in the accent colour. An invalid field (text that is no number) draws outline
// and label in the error colour until it is valid again, and so does a field
// whose last save failed (not stored) until it is stored. A message (why the
// text does not read, or that it is not stored) stands under the outline.
class OutlinedField : public QWidget {
    Q_OBJECT
public:
    explicit OutlinedField(const QString& label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    bool isFloating() const;
    void setInvalid(bool invalid);
    bool isInvalid() const { return invalid_; }
    // What is typed is not stored: its save failed.
    void setNotStored(bool notStored);
    bool isNotStored() const { return notStored_; }
    // The reason shown under an invalid field; "Niet opgeslagen" stands there
    // by itself while the field is not stored.
    void setInvalidReason(const QString& reason);
    // The line under the outline, empty when there is none.
    QString message() const;
    // The width at which the resting label shows whole, beside what the
    // field keeps at its right (a drop-down's arrow): rows and cards that
    // place fields side by side ask it before they cut a label.
    int labelWidth() const;
    // Never narrower than a short label ("Eenheid", "Aantal Polen"): a
    // layout that must squeeze takes room elsewhere, or a form row stacks its
    // fields. A long label counts only up to kLabelWidthLimit, so a field
    // across a narrow column never makes the column wider than its window.
    static constexpr int kLabelWidthLimit = 200;
    QSize minimumSizeHint() const override;

protected:
    // The inner editor; its focus and content decide the label's place. It
    // takes the field's focus: a field given the focus (the first field of a
    // dialog) has the caret, and what is typed reaches it.
    void setEditor(QWidget* editor, int stretch = 1);
    QHBoxLayout* row() const { return row_; }
    virtual bool hasContent() const = 0;
    // Multi-line inputs keep the resting label at the top, like their hint.
    void setLabelAtTop(bool top) { labelAtTop_ = top; }
    // Called when the label floats or rests, so subclasses can show their hint.
    virtual void floatingChanged(bool /*floating*/) {}
    void refresh();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QWidget* editor_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    bool labelAtTop_ = false;
    bool wasFloating_ = false;
    void updateMessageBand();

    bool invalid_ = false;
    bool notStored_ = false;
    QString invalidReason_;
    bool messageBand_ = false;
};

} // namespace dovalek
