/*
 * Opens the program's dialogs over windows of three widths in two languages and measures whether
 * everything in them fits. Each data row carries a Fit value: makeFitDialog() builds that dialog
 * with sample content, the test shows it, and fitProblems() lists what is wrong until the list is
 * empty or time runs out. The window, the database and one inspection are shared by all rows,
 * while each row makes its own dialog and the language is put back afterwards. A new dialog needs
 * a Fit value, an entry in fitDialogs() and a case in makeFitDialog().
 */
#include "app/db/database_service.h"
#include "app/screens/assessment/constatering_dialog.h"
#include "app/screens/assessment/inspectie_termijn_dialog.h"
#include "app/screens/content/multi_select_dialog.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/content/year_wheel_dialog.h"
#include "app/screens/defects/constateringen_picker.h"
#include "app/screens/defects/switchboard_picker_dialog.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/reference/standard_dialog.h"
#include "app/screens/remote/remote_message_dialog.h"
#include "app/screens/remote/report_picker_dialog.h"
#include "app/screens/shell/copy_sections_dialog.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/document_ready_dialog.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/language_scope.h"
#include "app/ui/leave_question.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/theme.h"
#include "app/utils/multi_select_options.h"
#include "app/widgets/credentials_dialog.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/location_picker_dialog.h"
#include "tests/screens/shell_test_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/runner/test_main.h"
#include <memory>

namespace dialog_fit_test_unit {

using namespace dovalek;

namespace {

// Every dialog of the program, as its page opens it.
enum class Fit {
    Confirm,
    LeaveFailed,
    LeaveUnsaved,
    LeaveUnread,
    TextValue,
    ChoiceList,
    ImportResult,
    DocumentReady,
    DatePicker,
    CredentialsDownload,
    CredentialsLighting,
    LocationPicker,
    Term,
    MultiSelect,
    YearWheel,
    FindingsPicker,
    SwitchboardPicker,
    Standard,
    RemoteMessage,
    ReportPicker,
    CopySections,
    Finding,
    Sampling,
    Pin,
    Group,
    Reading,
    // Built exactly like Reading; the test adds its value rows once it is shown.
    ReadingWithValues,
    // Has a category chosen before it is shown, so it opens with other contents than Reading.
    ReadingTemplate,
};

// Pairs each Fit value with the name used in the row's tag and so in the screenshot's file name. A
// value left out here is never tested. The list is made on the first call and lives until the
// program ends, so returning a reference is fine.
const std::vector<std::pair<const char*, Fit>>& fitDialogs()
{
    static const std::vector<std::pair<const char*, Fit>> all{
        {"confirm", Fit::Confirm},
        {"leave, failed save", Fit::LeaveFailed},
        {"leave, unsaved", Fit::LeaveUnsaved},
        {"leave, unread", Fit::LeaveUnread},
        {"text value", Fit::TextValue},
        {"choice list", Fit::ChoiceList},
        {"import result", Fit::ImportResult},
        {"document ready", Fit::DocumentReady},
        {"date", Fit::DatePicker},
        {"credentials", Fit::CredentialsDownload},
        {"credentials, lighting", Fit::CredentialsLighting},
        {"location", Fit::LocationPicker},
        {"term", Fit::Term},
        {"building function", Fit::MultiSelect},
        {"building year", Fit::YearWheel},
        {"findings picker", Fit::FindingsPicker},
        {"switchboard picker", Fit::SwitchboardPicker},
        {"standard", Fit::Standard},
        {"remote message", Fit::RemoteMessage},
        {"report picker", Fit::ReportPicker},
        {"copy sections", Fit::CopySections},
        {"finding", Fit::Finding},
        {"sampling", Fit::Sampling},
        {"pin", Fit::Pin},
        {"measurement group", Fit::Group},
        {"reading", Fit::Reading},
        {"reading, values added", Fit::ReadingWithValues},
        {"reading, template", Fit::ReadingTemplate},
    };
    return all;
}

// Long enough to wrap over several lines, which makes a dialog's height depend on its width.
QString fitLongText()
{
    return QStringLiteral("Bij deze inspectie horen verdelers, gebreken, metingen en foto's. "
                          "Alles wat erbij hoort wordt verwijderd en kan niet worden teruggehaald.");
}

// Builds one dialog with made-up content; nothing is shown yet. The caller owns the result
// although the window is its parent, so it must be destroyed before the window is. Only some
// dialogs use the inspection, which must exist in the database.
std::unique_ptr<QDialog> makeFitDialog(Fit which, QWidget* window, std::int64_t inspection)
{
    switch (which) {
    case Fit::Confirm:
        return std::make_unique<ConfirmDialog>(
            window,
            [] {
                return ConfirmDialog::Texts{QStringLiteral("Inspectie verwijderen"),
                                            fitLongText(),
                                            QStringLiteral("Definitief verwijderen"),
                                            {}};
            },
            true);
    case Fit::LeaveFailed: return std::make_unique<LeaveQuestion>(window, LeaveQuestion::Kind::SaveFailed);
    case Fit::LeaveUnsaved: return std::make_unique<LeaveQuestion>(window, LeaveQuestion::Kind::Unsaved);
    // Unlike the other two kinds, this one also lists the fields it is about, which adds to its
    // height.
    case Fit::LeaveUnread:
        return std::make_unique<LeaveQuestion>(window, LeaveQuestion::Kind::Unread,
                                               QStringList{QStringLiteral("Gebouwhoogte (m)")});
    case Fit::TextValue:
        return std::make_unique<TextValueDialog>(
            window,
            [] {
                return TextValueDialog::Texts{QStringLiteral("Tekening hernoemen"), QStringLiteral("Naam"), {}};
            },
            QStringLiteral("Begane grond"));
    case Fit::ChoiceList: {
        std::vector<ChoiceListDialog::Entry> entries;
        // Each entry has a second line, so the rows are taller than with a name alone.
        for (int i = 0; i < 6; ++i)
            entries.push_back({QStringLiteral("Inspecteur %1").arg(i + 1), QStringLiteral("Monteur"), {}});
        return std::make_unique<ChoiceListDialog>(
            window, [] { return QStringLiteral("Kies inspecteur"); }, entries);
    }
    case Fit::ImportResult:
        return std::make_unique<ImportResultDialog>(window, QStringLiteral("Import voltooid"), fitLongText());
    case Fit::DocumentReady:
        return std::make_unique<DocumentReadyDialog>(window, QStringLiteral("/tmp/Rapport NEN 3140.pdf"),
                                                     QStringList{QStringLiteral("foto 3 van gebrek 12")});
    case Fit::DatePicker: {
        // The chosen date lies in the middle of a range of ten years, so there are dates to go to
        // on both sides.
        const QDate today = QDate::currentDate();
        return std::make_unique<DatePickerDialog>(window, today, today.addYears(-5), today.addYears(5));
    }
    case Fit::CredentialsDownload:
        return std::make_unique<CredentialsDialog>(window, CredentialsDialog::Form::Download);
    case Fit::CredentialsLighting:
        return std::make_unique<CredentialsDialog>(window, CredentialsDialog::Form::Noodverlichting);
    case Fit::LocationPicker: {
        QStringList options;
        // Gives "Ruimte 1" to "Ruimte 12", a long list that could start to scroll although the
        // dialog has room left.
        for (int i = 0; i < 12; ++i)
            options << QStringLiteral("Ruimte %1").arg(i + 1);
        return std::make_unique<LocationPickerDialog>(options, window);
    }
    case Fit::Term:
        return std::make_unique<InspectieTermijnDialog>(
            window, QStringList{QStringLiteral("NEN 3140"), QStringLiteral("Scios")});
    case Fit::MultiSelect:
        return std::make_unique<MultiSelectDialog>(
            window, [] { return QStringLiteral("Gebouwfunctie volgens Bbl"); }, gebouwfunctieOptions(), QStringList{});
    case Fit::YearWheel: return std::make_unique<YearWheelDialog>(window, 1975, 2026);
    case Fit::FindingsPicker: {
        std::vector<RapportConstatering> library;
        // Eight entries share one group and each carries the long text, a heavy load for the list.
        for (int i = 0; i < 8; ++i) {
            RapportConstatering entry;
            entry.groep = QStringLiteral("Verdeler");
            entry.beschrijving = QStringLiteral("Afdekking ontbreekt %1").arg(i + 1);
            entry.tekst = fitLongText();
            library.push_back(entry);
        }
        return std::make_unique<ConstateringenPicker>(window, library);
    }
    case Fit::SwitchboardPicker:
        return std::make_unique<SwitchboardPickerDialog>(
            window, std::vector<SwitchboardChoice>{{QStringLiteral("Hoofdverdeler"), QStringLiteral("HVK")},
                                                   {QStringLiteral("Onderverdeler"), QStringLiteral("OV-1")}});
    case Fit::Standard:
        return std::make_unique<StandardDialog>(
            window, StandardDialog::Question{QStringLiteral("Locatie toevoegen"), {}, {}}, QStringLiteral("Toevoegen"));
    case Fit::RemoteMessage:
        return std::make_unique<RemoteMessageDialog>(
            window, RemoteMessageDialog::Message{QStringLiteral("Server antwoordt niet"), fitLongText(), true});
    case Fit::ReportPicker: {
        std::vector<RegisterItem> items;
        for (int i = 0; i < 5; ++i) {
            RegisterItem item;
            // Ids start at 1, one above the loop index.
            item.id = i + 1;
            item.title = QStringLiteral("Rapport %1").arg(i + 1);
            item.subtitle = QStringLiteral("Kerkstraat %1, Utrecht").arg(i + 1);
            items.push_back(item);
        }
        return std::make_unique<ReportPickerDialog>(window, items);
    }
    case Fit::CopySections: {
        DatabaseService& db = DatabaseService::instance();
        // The source must be another inspection than the one copied to. Each row with this dialog
        // stores one more, which does no harm as the other dialogs do not count them.
        const std::int64_t source = db.createInspection();
        return std::make_unique<CopySectionsDialog>(
            window, inspection,
            std::vector<CopySectionsDialog::CopySource>{{source, QStringLiteral("2026-0117"),
                                                         QStringLiteral("Bedrijfsverzamelgebouw De Lange Vonder"),
                                                         QStringLiteral("Periodieke inspectie")}});
    }
    case Fit::Finding: {
        RapportConstatering entry;
        // The entry's group is also the only one offered, so the dialog opens with a group that is
        // in its list.
        entry.groep = QStringLiteral("Verdeler");
        return std::make_unique<ConstateringDialog>(window, entry, true, QStringList{QStringLiteral("Verdeler")});
    }
    case Fit::Sampling: return std::make_unique<SteekproefDialog>(window, inspection);
    case Fit::Pin: {
        PinConfigDialog::Input input;
        input.inspectionId = inspection;
        // The callback answers with a fixed id and stores nothing.
        return std::make_unique<PinConfigDialog>(window, input, [](const TekeningPin&) { return std::int64_t(1); });
    }
    case Fit::Group: return std::make_unique<GroupEditDialog>(window, std::nullopt);
    case Fit::Reading:
    // Both cases start without an existing reading. They differ only in what the test does after
    // showing the dialog.
    case Fit::ReadingWithValues: return std::make_unique<ReadingEditDialog>(window, std::nullopt);
    case Fit::ReadingTemplate: {
        auto dialog = std::make_unique<ReadingEditDialog>(window, std::nullopt);
        // Done before the dialog is shown, so its first layout already holds the fields of this
        // category.
        dialog->chooseCategory(QStringLiteral("Zi/Zs 3 fase"));
        return dialog;
    }
    }
    // Reached only for a value without a case. The switch has no default, so a compiler can warn
    // when a new Fit value is not handled.
    return nullptr;
}

// Names a widget in a problem message: a button by its text in quotes, another widget by its
// object name, or by its class when it has none. A line edit without a name is reported as
// "QLineEdit".
QString fitName(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return QStringLiteral("\"%1\"").arg(b->text());
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The scrolled area `w` stands in inside `dialog`, if any.
const QAbstractScrollArea* fitScrolledIn(const QWidget* w, const QWidget* dialog)
{
    // Climbs from parent to parent and stops at the dialog. An area counts only if the path runs
    // through its viewport, so an area's own scroll bars are not taken for scrolled contents. With
    // nested areas the innermost one is returned.
    for (const QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return area;
    }
    return nullptr;
}

// What a user would see wrong in `dialog` over `window`: two buttons over
// each other, a control outside the dialog or out of the window, or a list
// or column that scrolls while the dialog could still grow.
QStringList fitProblems(const QDialog* dialog, const QWidget* window)
{
    // Gathers all problems rather than stopping at the first, so a failure shows the whole
    // picture.
    QStringList problems;
    const QRect area = dialog->rect();
    // The window and the dialog are both top-level, so their geometries are in screen coordinates
    // and can be compared directly. Controls are measured in the dialog's own coordinates instead.
    const QRect inWindow = window->geometry();
    if (!inWindow.contains(dialog->geometry()))
        problems << QStringLiteral("the dialog stands outside the window");
    // As the dialog makes its room: a margin of the window shows around it.
    const bool canGrow = dialog->height() + 2 * 16 < window->height();
    // Collected in the loop and compared in pairs after it, when all are known.
    QList<const QWidget*> buttons;
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        // Hidden widgets may have a stale place and size, and a widget that is a window of its own
        // does not lie in the dialog.
        if (!w->isVisibleTo(dialog) || w->isWindow())
            continue;
        const QRect at(w->mapTo(dialog, QPoint(0, 0)), w->size());
        const QAbstractScrollArea* scrolled = fitScrolledIn(w, dialog);
        // Only areas that are not inside another one are judged here.
        if (const auto* list = qobject_cast<const QAbstractScrollArea*>(w); list && !scrolled) {
            const QScrollBar* bar = list->verticalScrollBar();
            // A range above zero means part of the contents is out of sight. That is accepted only
            // when the dialog is as high as it may be: in a window of 720 px from 688 px on, since
            // 688 + 2 * 16 = 720.
            if (bar->maximum() > 0 && canGrow)
                problems << QStringLiteral("%1 scrolls while the dialog could grow").arg(fitName(w));
            // Such a bar takes width from the contents for nothing.
            if (bar->maximum() == 0 && bar->isVisible())
                problems << QStringLiteral("%1 shows a scroll bar with nothing to scroll").arg(fitName(w));
            // With the horizontal bar switched off, contents wider than the viewport could not be
            // reached at all.
            if (const auto* column = qobject_cast<const QScrollArea*>(list);
                column && column->widget() && column->widget()->width() > column->viewport()->width()
                && column->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                problems << QStringLiteral("%1 is cut at its right edge").arg(fitName(w));
        }
        // A control of its own, not a part of one (a line edit's clear button).
        const QWidget* holder = w->parentWidget();
        const bool part = holder && (holder->inherits("QLineEdit") || holder->inherits("QComboBox"));
        // A button counts even when the Tab key skips it, as with many tool buttons; other widgets
        // count only if Tab can reach them.
        const bool control = !part && ((w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton*>(w));
        // Inside a scrolled area a control may well lie out of view, so its place is not judged,
        // nor is its overlap with other buttons. Only its height is checked, and only in a column
        // of widgets; a list within the column may be lower than its hint because it can scroll.
        if (scrolled) {
            if (control && qobject_cast<const QScrollArea*>(scrolled) && !qobject_cast<const QAbstractScrollArea*>(w)
                && w->height() < w->sizeHint().height())
                problems << QStringLiteral("%1 is %2 px high for %3")
                                .arg(fitName(w))
                                .arg(w->height())
                                .arg(w->sizeHint().height());
            continue;
        }
        // Lying partly outside is enough, since contains() asks for the whole rectangle.
        if (control && !area.contains(at))
            problems << QStringLiteral("%1 lies outside the dialog").arg(fitName(w));
        // A control pressed flatter than it asks to be shows half its text or none.
        if (control && !qobject_cast<const QAbstractScrollArea*>(w) && w->height() < w->sizeHint().height()
            && w->sizePolicy().verticalPolicy() != QSizePolicy::Ignored)
            problems << QStringLiteral("%1 is %2 px high for %3")
                            .arg(fitName(w))
                            .arg(w->height())
                            .arg(w->sizeHint().height());
        // The buttons inside a calendar are laid out by Qt and stay out of the comparison. The
        // holder is not null here, because every widget found is a descendant of the dialog.
        if (control && qobject_cast<const QAbstractButton*>(w) && !holder->inherits("QCalendarWidget"))
            buttons << w;
    }
    for (int i = 0; i < buttons.size(); ++i) {
        // Starting at i + 1 compares each pair once and no button with itself.
        for (int j = i + 1; j < buttons.size(); ++j) {
            const QRect a(buttons[i]->mapTo(dialog, QPoint(0, 0)), buttons[i]->size());
            const QRect b(buttons[j]->mapTo(dialog, QPoint(0, 0)), buttons[j]->size());
            // Buttons that merely touch are fine: at x 0 and x 100, both 100 px wide, they cover 0
            // to 99 and 100 to 199 and share no pixel.
            if (a.intersects(b))
                problems
                    << QStringLiteral("%1 and %2 lie over each other").arg(fitName(buttons[i]), fitName(buttons[j]));
        }
    }
    return problems;
}

// Counts the rows that are really on screen. freeRowCount() can be ahead of it, as a new row
// appears a moment after it is made.
int fitShownRows(const QWidget* dialog)
{
    int shown = 0;
    for (const QWidget* row : dialog->findChildren<QWidget*>(QStringLiteral("FreeRow")))
        shown += row->isVisible() ? 1 : 0;
    return shown;
}

} // namespace

class DialogFitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // Made once and shared by all rows; dialogs that need stored data are built on it.
    std::int64_t inspection_ = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // The program's looks, as runApp sets them: the buttons' padding decides what fits.
        Theme::apply(*qApp);
        // Kept for all rows, so one window is resized again and again instead of being made for
        // each row.
        f_ = std::make_unique<test::ShellFixture>();
        inspection_ = DatabaseService::instance().createInspection();
    }
    void cleanupTestCase() { f_.reset(); }
    // Runs after every row, also a failed one, so an English row cannot leave its language to the
    // next.
    void cleanup() { LanguageScope::apply(QStringLiteral("nl")); }

    // Every dialog in windows of 600, 800 and 1280 px, in both languages:
    // its buttons never lie over each other, every control lies inside it,
    // and nothing in it scrolls while the window has room for it to grow.
    void everyDialogFitsWhatItHolds_data()
    {
        // The Fit value travels as an int, which needs no type registration, and is cast back in
        // the test.
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        for (const auto& [name, which] : fitDialogs()) {
            // Three widths and two languages for each of the 28 dialogs make 168 rows, with tags
            // such as "confirm, 600, nl".
            for (const int width : {600, 800, 1280}) {
                for (const char* language : {"nl", "en"})
                    QTest::addRow("%s, %d, %s", name, width, language)
                        << int(which) << width << QString::fromLatin1(language);
            }
        }
    }
    void everyDialogFitsWhatItHolds()
    {
        QFETCH(int, dialog);
        QFETCH(int, width);
        QFETCH(QString, language);
        // Set before the dialog is built, so that its texts and their lengths are in this language
        // from the start.
        LanguageScope::apply(language);
        f_->root->resize(width, 720);
        // A window system may apply a new size later, and a dialog opened before that would fit
        // itself to the old width.
        QTRY_COMPARE(f_->root->width(), width);
        // The pointer is local, so the dialog is destroyed before the shared window, also when a
        // check ends the test early.
        std::unique_ptr<QDialog> shown = makeFitDialog(Fit(dialog), f_->root.get(), inspection_);
        // open() returns at once, while exec() would hold the test until someone closed the
        // dialog.
        shown->open();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        test::settle(*f_);
        if (Fit(dialog) == Fit::ReadingWithValues) {
            auto* add = shown->findChild<QPushButton*>(QStringLiteral("AddValueButton"));
            QVERIFY(add);
            // The dialog starts with one row, so three clicks must give four.
            for (int i = 0; i < 3; ++i)
                add->click();
            QCOMPARE(static_cast<ReadingEditDialog*>(shown.get())->freeRowCount(), 4);
            // Rows made while the dialog is shown show a moment later.
            QTRY_COMPARE(fitShownRows(shown.get()), 4);
        }
        // Repeated until the list is empty, because a layout can take several passes to come to
        // rest. Comparing the joined text with an empty one makes a failure print every problem
        // found.
        QTRY_COMPARE(fitProblems(shown.get(), f_->root.get()).join(QStringLiteral("; ")), QString());
        // DOVALEK_SCREENSHOTS=<folder> leaves the window with the dialog over it there, to look at.
        if (const QString folder = qEnvironmentVariable("DOVALEK_SCREENSHOTS"); !folder.isEmpty()) {
            // The dialog is a window of its own and does not appear in the main window's grab, so
            // it is grabbed apart and painted on top.
            QPixmap shot = f_->root->grab();
            QPainter painter(&shot);
            // The difference of the two screen positions is the place within the picture: a dialog
            // at 300,150 over a window at 100,50 is drawn at 200,100.
            painter.drawPixmap(shown->geometry().topLeft() - f_->root->geometry().topLeft(), shown->grab());
            // Painting has to end before the pixmap is changed or saved elsewhere.
            painter.end();
            QString name = QString::fromLatin1(QTest::currentDataTag());
            // Each run of other characters becomes one hyphen: "leave, unsaved, 600, nl" turns
            // into "leave-unsaved-600-nl".
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            shot.save(folder + QStringLiteral("/dialog-") + name + QStringLiteral(".png"));
        }
        // Closes the dialog as a user would by cancelling, so the shared window is free again for
        // the next row.
        shown->reject();
    }
};

DOVALEK_TEST_MAIN(DialogFitTest)

} // namespace dialog_fit_test_unit
#include "dialog_fit_test.moc"
