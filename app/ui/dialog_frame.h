#pragma once

#include <QDialog>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace dovalek {

// The common form of the program's dialogs: modal to the main window, its
// width relative to it and its height what its content needs at that width
// (up to the window's), a bold title (with an optional close button), a body and a
// row of buttons at the bottom right. Subclasses set their texts in
// retranslate(), which also runs when the language changes. Return presses
// the dialog's primary button, the one a subclass made the default, and no
// other: a dialog without one is not given Qt's first button in its place.
// A button that holds the focus takes Return itself and does its own work
// (the theme's filter presses it as Space does). It opens on its first
// empty field. Buttons that do not fit side by side stand one above the
// other, the primary on top, each with its whole text.
class DialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit DialogFrame(QWidget* parent, bool closeButton = false);
    ~DialogFrame() override;

    void setTitle(const QString& title);
    QVBoxLayout* bodyLayout() const { return body_; }
    QHBoxLayout* buttonRow() const { return buttons_; }
    // Width as a share of the main window's, within [minWidth, maxWidth].
    void setRelativeWidth(double share, int minWidth, int maxWidth);

    void setVisible(bool visible) override;

    // The height the dialog's layout needs at its width, with the buttons as
    // they stand and every list or scrolled column in it shown whole.
    int neededHeight() const;

protected:
    virtual void retranslate() {}
    // The dialog takes the height it needs now, up to the window, and stands
    // inside the window again (placeInWindow). It runs by itself after a show
    // and whenever the content's layout changes (a row added, a failure line,
    // a list filled); a subclass calls it only for a change no layout sees.
    void refit();
    // Centred on the main window, never taller than it as far as the content
    // lets it shrink (a list in it scrolls), so its buttons stay in sight.
    void placeInWindow();
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The buttons stand in a row while they fit the dialog's width whole, and
    // stacked, the primary on top, when they do not (a narrow window, longer
    // words in another language).
    void arrangeButtons();
    // Watches the columns of the dialog's scroll areas and its lists, whose
    // growth its own layout does not see, and refits once for a burst of changes.
    void watchContent();
    void refitLater();
    // The tallest the dialog stands in the window, unless its content cannot shrink so far.
    int heightInWindow() const;

    // A dialog with fields opens on the first one still empty, whichever
    // field its constructor chose: what is typed at once fills the gap
    // (an empty server above a filled owner). All filled, its choice stays.
    void focusFirstEmptyField();

    // The control of the window below that opened the dialog: the one the
    // keyboard was on, or the one clicked. It has the keyboard again once
    // the dialog closes, instead of the window's first control.
    QWidget* opener() const;
    void handKeyboardBack();

    QPointer<QWidget> opener_;
    QPointer<QWidget> openedFrom_;
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    double share_ = 0.4;
    int minWidth_ = 360;
    int maxWidth_ = 560;
    bool refitPosted_ = false;
};

} // namespace dovalek
