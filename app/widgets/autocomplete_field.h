#pragma once

#include "app/widgets/outlined_field.h"

#include <QStringList>

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace dovalek {

// A labelled text input that offers the matching options in a list under it
// while it has the focus: all options when empty, else those that contain the
// text, ignoring case, in their order. Typing and choosing a suggestion both
// emit `edited` (a chosen suggestion also becomes the text); setText never does.
class AutocompleteField : public OutlinedField {
    Q_OBJECT
public:
    AutocompleteField(const QString& label, const QStringList& options, QWidget* parent = nullptr);

    static QStringList suggestionsFor(const QStringList& options, const QString& text);

    QString text() const;
    void setText(const QString& text);
    void setOptions(const QStringList& options);
    QStringList suggestions() const;
    QLineEdit* lineEdit() const { return line_; }
    QCompleter* completer() const { return completer_; }

Q_SIGNALS:
    void edited(const QString& text);

protected:
    bool hasContent() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSuggestions(bool popup);

    QStringList options_;
    QLineEdit* line_ = nullptr;
    QCompleter* completer_ = nullptr;
    QStringListModel* model_ = nullptr;
};

} // namespace dovalek
