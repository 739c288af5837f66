#pragma once

#include "app/ui/detail_view.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace dovalek {

// A register's body: from wideWidth on, the list in a column listWidth wide,
// a 1 px divider and a pane (16 px margin) holding a grey hint or the editor
// of one record; narrower, the list alone. The pane's record is a text key
// ("17", "inverter-7"), so registers of several kinds share it.
//
// The key survives narrowing and widening shows its editor again: an editor
// that holds what is not stored stays, hidden with the pane, and comes back
// as it was (a save that only waited is started, and once it landed the
// editor goes); any other goes, finished first, and widening builds a fresh
// one. Every editor that goes is finished once
// before: another key, a cleared key, narrowing, closeEditor(), or the page
// leaving (finishEditor()).
class MasterDetailLayout : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterDetailLayout)
public:
    static constexpr int wideWidth = 800;
    static constexpr int listWidth = 380;
    static constexpr int paneMargin = 16;

    using EditorFactory = std::function<DetailView*(const QString& key)>;

    explicit MasterDetailLayout(QWidget* parent = nullptr);

    void setList(QWidget* list);
    void setEditorFactory(EditorFactory factory) { factory_ = std::move(factory); }
    void setHintText(const QString& text);

    bool isWide() const { return wide_; }
    std::optional<QString> key() const { return key_; }
    DetailView* editor() const { return editor_; }

    // Shows the key's editor when wide (a new one only for another key).
    void showKey(const QString& key);
    void clearKey();
    // The editor goes (finished first); the key stays, so widening builds a fresh one.
    void closeEditor();
    // The page is leaving: the editor makes its last save; the key stays.
    void finishEditor();

Q_SIGNALS:
    void wideChanged(bool wide);
    void keyChanged(const std::optional<QString>& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateWide();
    void buildEditor();
    void dropEditor();
    // Narrowed with an editor that holds what is not stored.
    void keepNarrowed();

    QHBoxLayout* layout_ = nullptr;
    QWidget* list_ = nullptr;
    QFrame* divider_ = nullptr;
    QWidget* pane_ = nullptr;
    QVBoxLayout* paneLayout_ = nullptr;
    QLabel* hint_ = nullptr;
    QPointer<DetailView> editor_;
    EditorFactory factory_;
    std::optional<QString> key_;
    bool wide_ = false;
};

} // namespace dovalek
