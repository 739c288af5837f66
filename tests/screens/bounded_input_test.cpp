// Every kind of text input a user types or pastes into keeps at most its
// bound: a paste past it is cut there and says so, a character of two units
// across the bound is left out whole, and a key at the bound is refused.
#include "app/forms/editable_table.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/ui/app_bar.h"
#include "app/ui/input_bound.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/text_value_dialog.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/text_field.h"

#include "tests/runner/test_main.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace bounded_input_test_unit {

using namespace dovalek;

namespace {

// Four bytes of UTF-8 make one character outside the basic plane, so QString keeps it as a
// surrogate pair and size() is 2. A cut between the two would leave a lone surrogate.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// One input as the program builds it, in a window with a messenger.
struct Route {
    // Before the window, so that it goes after the view on it.
    std::unique_ptr<EditableTableModel> model;
    // Owns everything that open() builds on it through Qt parentage. The raw pointers below are
    // therefore valid only as long as the Route is.
    std::unique_ptr<QWidget> window;
    SnackMessenger* messenger = nullptr;
    QWidget* editor = nullptr;
    // Counted in UTF-16 units, as QString::size() counts, not in visible characters.
    int cap = 0;
    // What the input holds, as its owner reads it.
    std::function<QString()> text;
    // Sets a stored text, as loading the record does; empty: no such route.
    std::function<void(const QString&)> setFromCode;
};

// Reads what the widget shows, while Route::text reads what the owner holds. Tests that compare
// both catch a cut made in the one but not in the other. A null widget or one of another type
// gives an empty string.
QString editorText(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        return plain->toPlainText();
    return {};
}

// Builds the one input that the name picks. A name that matches no branch leaves `editor` null,
// which is why the tests check it before they touch the input.
std::unique_ptr<Route> open(const QString& name)
{
    auto route = std::make_unique<Route>();
    route->window = std::make_unique<QWidget>();
    route->window->resize(900, 700);
    auto* layout = new QVBoxLayout(route->window.get());
    route->messenger = new SnackMessenger(route->window.get());
    QWidget* window = route->window.get();
    // The default bound, which the two search branches and the cell editor replace with their own.
    route->cap = InputBound::kText;
    if (name == QLatin1String("single-line field")) {
        auto* field = new TextField(QStringLiteral("Naam"), window);
        layout->addWidget(field);
        route->editor = field->lineEdit();
        route->text = [field] { return field->text(); };
        route->setFromCode = [field](const QString& text) { field->setText(text); };
    } else if (name == QLatin1String("multi-line field")) {
        TextField::Options options;
        options.maxLines = 4;
        auto* field = new TextField(QStringLiteral("Opmerking"), options, window);
        layout->addWidget(field);
        // With several lines allowed the editor is taken from textEdit(), so this route runs the
        // QPlainTextEdit branches of editorText() and paste().
        route->editor = field->textEdit();
        route->text = [field] { return field->text(); };
        route->setFromCode = [field](const QString& text) { field->setText(text); };
    } else if (name == QLatin1String("suggestion field")) {
        auto* field = new AutocompleteField(QStringLiteral("Installatie onderdeel"), {QStringLiteral("HVK")}, window);
        layout->addWidget(field);
        route->editor = field->lineEdit();
        route->text = [field] { return field->text(); };
        route->setFromCode = [field](const QString& text) { field->setText(text); };
    } else if (name == QLatin1String("text value dialog")) {
        auto* dialog = new TextValueDialog(
            window,
            [] {
                TextValueDialog::Texts texts;
                texts.title = QStringLiteral("Label");
                return texts;
            },
            QString());
        // show() returns at once, so the test can go on to drive the field. The dialog is not put
        // in the layout; the window is only its parent. No setFromCode is set here, which keeps
        // this route out of the stored-text test.
        dialog->show();
        route->editor = dialog->field();
        route->text = [dialog] { return dialog->field()->text(); };
    } else if (name == QLatin1String("group description")) {
        auto* dialog = new GroupEditDialog(window, std::nullopt);
        dialog->show();
        route->editor = dialog->findChild<TextField*>(QStringLiteral("OmschrijvingField"))->lineEdit();
        // Read from the dialog's result and not from the field, so a bound that held only on
        // screen would fail the test.
        route->text = [dialog] { return dialog->currentResult().omschrijving; };
    } else if (name == QLatin1String("search in the app bar")) {
        auto* bar = new AppBar(window);
        layout->addWidget(bar);
        bar->enterSearch();
        route->editor = bar->searchField();
        route->cap = InputBound::kSearch;
        route->text = [bar] { return bar->searchText(); };
    } else if (name == QLatin1String("search in a picker")) {
        auto* dialog = new LocationPickerDialog({QStringLiteral("Kelder")}, window);
        dialog->show();
        route->editor = dialog->findChild<QLineEdit*>(QStringLiteral("SearchField"));
        route->cap = InputBound::kSearch;
        route->text = [editor = route->editor] { return editorText(editor); };
    } else if (name == QLatin1String("cell editor")) {
        route->model = std::make_unique<EditableTableModel>(std::vector<TableColumn>{TableColumn::of(
            QStringLiteral("name"), [] { return QStringLiteral("Naam"); }, TableColumn::Kind::Text, 200)});
        // One row with one empty cell, so that cell (0, 0) exists for openEditor() and for the
        // reads below.
        route->model->setRows({TableRow{1, {QString()}}});
        auto* view = new EditableTableView(route->model.get(), window);
        layout->addWidget(view);
        route->window->show();
        route->editor = view->openEditor(0, 0);
        route->cap = EditableTableModel::maxCellLength;
        // Reads the model while the editor is still open, so the tests also require that typed and
        // pasted text reaches the model without the editor being closed first.
        route->text = [model = route->model.get()] { return model->cell(0, 0); };
        // The model hands a change to an editor that does not have the focus.
        route->setFromCode = [model = route->model.get(), editor = route->editor](const QString& text) {
            editor->clearFocus();
            model->setCell(0, 0, text);
        };
    }
    route->window->show();
    if (route->editor)
        route->editor->setFocus();
    return route;
}

// Replaces the whole content through the paste shortcut, as a user would, and not through a
// setter. Everything is selected first, so the outcome depends on `text` alone and the cursor ends
// up behind it. The clipboard keeps the text afterwards.
void paste(QWidget* editor, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->selectAll();
    QTest::keySequence(editor, QKeySequence::Paste);
}

// Builds the expected message from the program's own text and locale. The number goes through the
// locale because it may get group separators: 1000 reads 1.000 in Dutch.
QString notice(int cap)
{
    const AppLocalizations texts = AppLocalizations::of();
    return texts.inputCut().arg(texts.locale().toString(cap));
}

} // namespace

class BoundedInputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows shared by the tests that hold for every input. Qt Test calls the slot named after a
    // test plus _data to get its rows, and runs no slot with that ending as a test itself, so this
    // one only serves the _data slots that call it.
    void routes_data()
    {
        // The row texts must equal the names compared in open(); a misspelt one builds no editor
        // and fails on the first check.
        QTest::addColumn<QString>("route");
        for (const char* route : {"single-line field", "multi-line field", "suggestion field", "text value dialog",
                                  "group description", "search in the app bar", "search in a picker", "cell editor"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }

    void aPastePastTheBoundIsCutThereAndSaysSo_data() { routes_data(); }
    void aPastePastTheBoundIsCutThereAndSaysSo()
    {
        QFETCH(QString, route);
        const auto input = open(route);
        QVERIFY(input->editor);
        // The spy starts after open(), so messages from building the input do not count.
        QSignalSpy shown(input->messenger, &SnackMessenger::messageShown);
        // One unit too many is the smallest paste that must be cut. With a cap of 100, 101 units
        // go in, 100 stay in both the widget and its owner, and one message appears.
        paste(input->editor, QString(input->cap + 1, QLatin1Char('a')));
        QCOMPARE(editorText(input->editor).size(), input->cap);
        QCOMPARE(input->text().size(), input->cap);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), notice(input->cap));
    }

    void aPasteOfTheBoundSaysNothing_data() { routes_data(); }
    void aPasteOfTheBoundSaysNothing()
    {
        QFETCH(QString, route);
        const auto input = open(route);
        QVERIFY(input->editor);
        QSignalSpy shown(input->messenger, &SnackMessenger::messageShown);
        // Exactly the bound still fits. A check that cut or warned at the bound, and not past it,
        // would fail here.
        paste(input->editor, QString(input->cap, QLatin1Char('a')));
        QCOMPARE(input->text().size(), input->cap);
        QCOMPARE(shown.count(), 0);
    }

    // An emoji is two units; the bound falls between them.
    void anEmojiAcrossTheBoundIsLeftOutWhole_data() { routes_data(); }
    void anEmojiAcrossTheBoundIsLeftOutWhole()
    {
        QFETCH(QString, route);
        const auto input = open(route);
        QVERIFY(input->editor);
        QSignalSpy shown(input->messenger, &SnackMessenger::messageShown);
        // With a cap of 100 this is 99 letters, and the emoji makes 101 units. A plain cut at 100
        // would keep half of the emoji, so the right answer is 99 units, one below the bound.
        const QString start(input->cap - 1, QLatin1Char('a'));
        paste(input->editor, start + kEmoji);
        QCOMPARE(editorText(input->editor), start);
        QCOMPARE(input->text(), start);
        QCOMPARE(shown.count(), 1);
        // Typed at the last unit, the emoji does not fit either, nor half of it.
        QTest::sendKeyEvent(QTest::Click, input->editor, Qt::Key_unknown, kEmoji, Qt::NoModifier);
        QCOMPARE(input->text(), start);
    }

    // What was stored longer (an imported text) shows whole: only what the
    // user adds is bounded, so an edit never drops its end.
    void aStoredTextPastTheBoundShowsWhole_data()
    {
        // These are the routes for which open() sets setFromCode; the other inputs have no stored
        // text to load here.
        QTest::addColumn<QString>("route");
        for (const char* route : {"single-line field", "multi-line field", "suggestion field", "cell editor"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void aStoredTextPastTheBoundShowsWhole()
    {
        QFETCH(QString, route);
        const auto input = open(route);
        QVERIFY(input->editor && input->setFromCode);
        // Ten units past the bound. If the key below made the input cut back to its bound, those
        // ten would be lost; if the key went in, there would be eleven.
        const QString stored(input->cap + 10, QLatin1Char('a'));
        input->setFromCode(stored);
        QCOMPARE(editorText(input->editor), stored);
        // The cell editor's setFromCode takes the focus away, so it is given back before the key.
        input->editor->setFocus();
        QTest::keyClick(input->editor, Qt::Key_B);
        QCOMPARE(editorText(input->editor), stored);
        QCOMPARE(input->text(), stored);
    }

    void aKeyAtTheBoundIsRefused_data() { routes_data(); }
    void aKeyAtTheBoundIsRefused()
    {
        QFETCH(QString, route);
        const auto input = open(route);
        QVERIFY(input->editor);
        const QString full(input->cap, QLatin1Char('a'));
        paste(input->editor, full);
        // Made after the paste, so the single message counted below can only come from the refused
        // key.
        QSignalSpy shown(input->messenger, &SnackMessenger::messageShown);
        QTest::keyClick(input->editor, Qt::Key_B);
        QCOMPARE(input->text(), full);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), notice(input->cap));
        // One less, and the key goes in.
        QTest::keyClick(input->editor, Qt::Key_Backspace);
        QTest::keyClick(input->editor, Qt::Key_B);
        // The cursor stands at the end after the paste, so Backspace takes the last letter and the
        // new one lands in its place: with a cap of 100, 99 times a and then b.
        QCOMPARE(input->text(), full.left(input->cap - 1) + QLatin1Char('b'));
    }
};

DOVALEK_TEST_MAIN(BoundedInputTest)

} // namespace bounded_input_test_unit

#include "bounded_input_test.moc"
