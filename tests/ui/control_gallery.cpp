// Builds a sample page with every shared control and writes screenshots of it
// (and of the dialogs, messages and modes) as PNG files, so that the look can be
// checked by eye: control_gallery <output folder>
#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/busy_overlay.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/leave_question.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"
#include "app/veltrano.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/card_list_row.h"
#include "app/widgets/chip.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/info_card.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/location_row.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/section_card.h"
#include "app/widgets/section_header.h"
#include "app/widgets/segmented_selector.h"
#include "app/widgets/text_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace dovalek;

namespace {

QString samplePhoto(const QString& folder)
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0x8E, 0xC5, 0xFC));
    sky.setColorAt(1, QColor(0xE0, 0xC3, 0xFC));
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(250, 180, 300, 360), QColor(0x55, 0x5B, 0x66));
    // Three windows in a row, two rows: i % 3 picks the column and i / 3 the row. For i = 4 that
    // is column 1, row 1, so x = 280 + 90 = 370 and y = 220 + 140 = 360, which stays within the
    // wall.
    for (int i = 0; i < 6; ++i)
        p.fillRect(QRect(280 + (i % 3) * 90, 220 + (i / 3) * 140, 60, 100), QColor(0xF0, 0xF0, 0xF0));
    // Painting has to be finished before the image is read for saving.
    p.end();
    const QString path = QDir(folder).filePath(QStringLiteral("sample_photo.jpg"));
    image.save(path, "JPG");
    return path;
}

// The sample page: two columns in one scroll area, form fields and chips on the left, photos,
// cards and the list on the right. Where a control has several states, it often appears more than
// once, filled next to empty or open next to folded, so that one picture shows both. main later
// drives the app bar, the scroll area and the autocomplete field from outside.
class GalleryPage : public Page {
public:
    explicit GalleryPage(const QString& photo)
    {
        appBar()->addAction(IconKind::Search, QStringLiteral("Zoeken"), [this] { appBar()->enterSearch(); });
        // An empty callback is enough here, since the button is there for its looks and main never
        // presses it.
        appBar()->addAction(IconKind::Share, QStringLiteral("Delen"), {});
        appBar()->overflowMenu()->addAction(QStringLiteral("Alles selecteren"));
        appBar()->addSelectionAction(IconKind::Delete, QStringLiteral("Verwijderen"), {});

        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* columns = new QHBoxLayout(content);
        // The bottom margin lets the last controls scroll clear of the floating button, which the
        // picture of the page's bottom relies on.
        columns->setContentsMargins(24, 8, 24, Page::floatingButtonClearance);
        columns->setSpacing(24);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        // Equal stretch factors share the spare width evenly between the two columns.
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);

        left->addWidget(new SectionHeader(QStringLiteral("Algemene Gegevens")));
        auto* name = new TextField(QStringLiteral("Naam bedrijf"));
        name->setText(QStringLiteral("Elektrotechniek Jansen B.V."));
        left->addWidget(name);
        TextField::Options hint;
        hint.hint = QStringLiteral("bijv. 1234 AB Utrecht");
        left->addWidget(new TextField(QStringLiteral("Postcode Plaats"), hint));
        TextField::Options date;
        date.readOnly = true;
        date.clearable = true;
        auto* dateField = new TextField(QStringLiteral("Inspectiedatum"), date);
        dateField->setText(QStringLiteral("05-03-2026"));
        left->addWidget(dateField);
        TextField::Options lines;
        lines.maxLines = 4;
        auto* description = new TextField(QStringLiteral("Omschrijving van de inspectie"), lines);
        description->setText(QStringLiteral("Periodieke inspectie van de laagspanningsinstallatie volgens NEN 3140,\n"
                                            "inclusief de hoofdverdeler en twee onderverdelers."));
        left->addWidget(description);
        auto* dropdown = new ChoiceField(QStringLiteral("Reden van inspectie"));
        dropdown->setItems({QStringLiteral("Periodieke inspectie"), QStringLiteral("Oplevering"),
                            QStringLiteral("Na wijziging of uitbreiding")});
        dropdown->setValue(QStringLiteral("Periodieke inspectie"));
        left->addWidget(dropdown);
        // No value is set, so this field shows its empty state beside the filled one above.
        auto* empty = new ChoiceField(QStringLiteral("Stelsel"));
        empty->setItems({QStringLiteral("TN-S"), QStringLiteral("TN-C-S"), QStringLiteral("TT")});
        left->addWidget(empty);
        auto* component = new AutocompleteField(
            QStringLiteral("Component"), {QStringLiteral("Aardlekschakelaar"), QStringLiteral("Installatieautomaat"),
                                          QStringLiteral("Hoofdschakelaar"), QStringLiteral("Wandcontactdoos")});
        // main finds the field by this name. If the two names differ, findChild returns null there
        // and pictures 13 and 14 are left out without a message.
        component->setObjectName(QStringLiteral("GalleryComponent"));
        left->addWidget(component);
        auto* location = new LocationRow(QStringLiteral("Locatie"));
        location->setText(QStringLiteral("Meterkast begane grond"));
        location->setPickEnabled(true);
        left->addWidget(location);
        left->addWidget(new LocationRow(QStringLiteral("Locatie B")));

        auto* chipsHeader = new SectionHeader(QStringLiteral("Inspecteur(s)"));
        left->addWidget(chipsHeader);
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips);
        auto* on = new Chip(Chip::Kind::Filter, QStringLiteral("J. de Vries"));
        on->setChecked(true);
        flow->addWidget(on);
        flow->addWidget(new Chip(Chip::Kind::Filter, QStringLiteral("A. Bakker")));
        flow->addWidget(new Chip(Chip::Kind::Input, QStringLiteral("Woonfunctie")));
        auto* choice = new Chip(Chip::Kind::Choice, QStringLiteral("Ja"));
        choice->setChecked(true);
        flow->addWidget(choice);
        flow->addWidget(new Chip(Chip::Kind::Choice, QStringLiteral("Nee")));
        flow->addWidget(new Chip(Chip::Kind::Choice, QStringLiteral("N.v.t.")));
        left->addWidget(chips);
        auto* segments = new SegmentedSelector;
        segments->addSegment(QStringLiteral("Rechthoek"), IconKind::Edit);
        segments->addSegment(QStringLiteral("Pijl"), IconKind::Back);
        segments->addSegment(QStringLiteral("Kop-staart pijl"));
        left->addWidget(segments, 0, Qt::AlignLeft);
        // Takes up the height left over when the right column is the taller one, so that the
        // controls on the left keep together at the top.
        left->addStretch(1);

        right->addWidget(new SectionHeader(QStringLiteral("Foto's")));
        auto* photos = new QHBoxLayout;
        auto* photo1 = new PhotoSlot(QStringLiteral("Foto 1"));
        photo1->setPhotoPath(photo);
        photo1->setRemovable(true);
        // 4:3 is the shape of the 800 by 600 sample photo. The empty slot gets the same ratio, so
        // the two line up.
        photo1->setAspectRatio(4.0 / 3.0);
        auto* photo2 = new PhotoSlot(QStringLiteral("Foto 2"));
        photo2->setAspectRatio(4.0 / 3.0);
        photos->addWidget(photo1);
        photos->addWidget(photo2);
        right->addLayout(photos);
        auto* card = new SectionCard(QStringLiteral("Aansluiting en aarding"));
        card->setSubtitle(QStringLiteral("Netaansluiting, stelsel en aardingsweerstand"));
        card->contentLayout()->addWidget(new TextField(QStringLiteral("Kortsluitstroom [A]")));
        right->addWidget(card);
        auto* folded = new SectionCard(QStringLiteral("Gebouwgegevens"));
        folded->setExpanded(false);
        right->addWidget(folded);

        right->addWidget(new SectionHeader(QStringLiteral("Gebreken")));
        auto* list = new RegisterView;
        list->setReorderable(true);
        list->setRowMenuEnabled(true);
        const struct {
            const char* code;
            QColor color;
            const char* title;
            const char* sub;
        } rows[] = {
            {"Rd", QColor(0xD3, 0x2F, 0x2F), "Ontbrekende aardlekschakelaar",
             "Meterkast begane grond — groep 3 en 4 zijn niet beveiligd door een aardlekschakelaar, wat bij een "
             "isolatiefout tot een gevaarlijke aanrakingsspanning kan leiden."},
            {"Or", QColor(0xF5, 0x7C, 0x00), "Afdekplaat ontbreekt", "Kelder — wandcontactdoos bij de cv-ketel"},
            {"Ge", QColor(0xFB, 0xC0, 0x2D), "Aansluiting niet vast", "Zolder"},
        };
        std::vector<RegisterItem> items;
        for (const auto& r : rows) {
            RegisterItem item;
            // The size is read before the item is added, so the ids run 1, 2, 3. The lines below
            // use them to give row 1 the photo and mark row 2, so a change in the order of the
            // rows moves those looks to other defects.
            item.id = std::int64_t(items.size()) + 1;
            item.badge = QString::fromLatin1(r.code);
            item.badgeColour = r.color;
            // Title and subtitle are decoded as UTF-8 because the subtitles hold a dash outside
            // Latin-1; the two-letter codes are plain ASCII.
            item.title = QString::fromUtf8(r.title);
            item.subtitle = QString::fromUtf8(r.sub);
            item.thumbnail = item.id == 1 ? photo : QString();
            item.marked = item.id == 2;
            items.push_back(item);
        }
        list->model()->setItems(std::move(items));
        list->setMinimumHeight(340);
        right->addWidget(list);
        right->addWidget(new InfoCard(
            InfoCard::Tone::Info, QStringLiteral("Deze gegevens worden automatisch ingevuld bij nieuwe inspecties.")));
        right->addWidget(
            new InfoCard(InfoCard::Tone::Warning, QStringLiteral("Geen inspecteurs gevonden in Bedrijfsgegevens.")));
        right->addWidget(new InfoCard(InfoCard::Tone::Success, QStringLiteral("Import voltooid")));
        right->addStretch(1);

        // The content gets its layout before it is handed over: QScrollArea does not show a widget
        // whose layout is added after setWidget. From here on the scroll area owns the content.
        scroll->setWidget(content);
        setBody(scroll);
        setFloatingButton(IconKind::Add, QString(), {});
        // Sets the title and the button's label for the first time. Called from a constructor,
        // this runs the version of this class, even if a subclass overrides it. The page has not
        // been pushed on the navigator yet at this point.
        retranslate();
    }

    // Looks up the texts again and replaces the title and the floating button's label. The texts
    // written as literals in the constructor are not touched, so they stay Dutch in the English
    // picture.
    void retranslate() override
    {
        const AppLocalizations l10n = AppLocalizations::of(this);
        appBar()->setTitle(l10n.inspectionDetails());
        setFloatingButton(IconKind::Add, l10n.newDefect(), {});
    }
};

// Writes the widget as a PNG under the given name. It grabs twice: the first grab is thrown away
// and serves to start the photo decoding, the second, after the wait, is the one saved. Call it
// while the widget is in the state to be shown, since it changes nothing itself.
void save(QWidget* widget, const QString& folder, const QString& name)
{
    // Handles layout and update events still waiting from the last change, which would otherwise
    // be missing from the picture.
    QApplication::processEvents();
    // The photo slots decode in the background: a first paint asks for their photos.
    (void)widget->grab();
    ThumbnailCache::instance().waitForDecodes();
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    // The argument arrives in the system's 8-bit encoding, so a folder name with accents needs
    // fromLocal8Bit. Without an argument the pictures go to the current folder.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Has to come before samplePhoto and save, which both write into this folder.
    QDir().mkpath(out);

    Veltrano root;
    root.resize(1280, 900);
    auto* home = new Page;
    home->appBar()->setTitle(QStringLiteral("Dovalek"));
    home->appBar()->setHomeStyle(QStringLiteral("Versie 1.0.5+1"));
    home->appBar()->addAction(IconKind::Upload, QStringLiteral("ZIP importeren"), {});
    home->appBar()->addAction(IconKind::Help, QStringLiteral("Handleiding"), {});
    home->appBar()->addAction(IconKind::Settings, QString(), {});
    home->appBar()->addTextAction(QStringLiteral("EN"), {});
    // The home page goes in first and the gallery is pushed on top of it, so that the pop near the
    // end brings the home page back for its own picture.
    root.setHomePage(home);
    auto* page = new GalleryPage(samplePhoto(out));
    root.navigator()->push(page);
    root.show();
    QApplication::processEvents();

    save(&root, out, QStringLiteral("01_page"));
    page->showSnack(QStringLiteral("Opgeslagen"));
    save(&root, out, QStringLiteral("02_snack"));
    // Clears the message before the next one is shown, so that picture 03 holds just the failure.
    root.messenger()->dismiss();
    SnackMessage failure = SnackMessage::failure(QStringLiteral("PDF generatie mislukt: Exception: schijf vol"));
    failure.actionLabel = QStringLiteral("Opnieuw");
    // Without a duration the message does not depend on a time that could run out before the timer
    // below takes its picture.
    failure.duration = std::nullopt;
    page->showSnack(failure);
    // The remaining pictures are taken from inside the event loop that app.exec() starts.
    // Capturing main's locals by reference works because exec() does not return until the quit at
    // the end of this lambda. The numbers in the file names are not the order of taking: 12, 13
    // and 14 come before 10 and 11.
    QTimer::singleShot(200, &app, [&] {
        save(&root, out, QStringLiteral("03_error_snack"));
        root.messenger()->dismiss();
        page->appBar()->enterSearch();
        save(&root, out, QStringLiteral("04_search"));
        // Each mode of the app bar is left again before the next step, or it would still show in
        // the pictures that follow.
        page->appBar()->exitSearch();
        page->appBar()->enterSelection();
        page->appBar()->setSelectionCount(2);
        save(&root, out, QStringLiteral("05_selection"));
        page->appBar()->exitSelection();
        {
            // The handle lives in this block alone, so it is gone before the dialogs below are
            // made.
            BusyOverlay::Handle busy = BusyOverlay::show(page, QStringLiteral("PDF wordt gemaakt..."));
            save(&root, out, QStringLiteral("06_busy"));
        }
        {
            const AppLocalizations l10n = AppLocalizations::of(page);
            ConfirmDialog dialog(
                page,
                [l10n] {
                    return ConfirmDialog::Texts{
                        l10n.deleteDefect(), l10n.deleteDefectConfirm(), l10n.deleteLabel(), {}};
                },
                true);
            // show() returns at once, whereas exec() would wait here for an answer that nobody
            // gives. The dialog goes away at the end of the block.
            dialog.show();
            save(&dialog, out, QStringLiteral("07_confirm"));
        }
        {
            LeaveQuestion question(page, LeaveQuestion::Kind::SaveFailed);
            question.show();
            save(&question, out, QStringLiteral("07_leave_question"));
        }
        {
            LocationPickerDialog picker({QStringLiteral("Meterkast begane grond"), QStringLiteral("Kelder"),
                                         QStringLiteral("Zolder"), QStringLiteral("Technische ruimte")});
            picker.show();
            save(&picker, out, QStringLiteral("08_picker"));
            // None of the four locations contains this text, which brings up the picker's look
            // without results.
            picker.searchField()->setText(QStringLiteral("garage"));
            save(&picker, out, QStringLiteral("09_picker_empty"));
        }
        // Searches by type, so it takes the first scroll area found below the page, meant to be
        // the one around the content. Without one, picture 12 is skipped.
        if (auto* scroll = page->findChild<QScrollArea*>()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            save(&root, out, QStringLiteral("12_page_bottom"));
            // Back to the top, so that the later pictures of the page do not start from its end.
            scroll->verticalScrollBar()->setValue(0);
        }
        if (auto* component = page->findChild<AutocompleteField*>(QStringLiteral("GalleryComponent"))) {
            component->lineEdit()->setFocus();
            // Typed as key presses because a QLineEdit's completer reacts to edits by the user,
            // not to setText. The letters occur in the middle of "Aardlekschakelaar" and
            // "Hoofdschakelaar", not at the start of an entry.
            QTest::keyClicks(component->lineEdit(), QStringLiteral("scha"));
            QApplication::processEvents();
            save(&root, out, QStringLiteral("13_autocomplete_field"));
            // The completer's popup is a window of its own, so a grab of the root does not include
            // it and it needs a separate picture.
            save(component->completer()->popup(), out, QStringLiteral("14_autocomplete_popup"));
            component->completer()->popup()->hide();
        }
        // Switches language while the gallery is still on top, to show the page after a change at
        // run time.
        root.setLocale(QStringLiteral("en"));
        save(&root, out, QStringLiteral("10_english"));
        // The page pointer is not used after this, since the navigator has taken the page off.
        root.navigator()->pop();
        save(&root, out, QStringLiteral("11_home"));
        // Ends exec() below, so the program finishes by itself once the last picture is written.
        app.quit();
    });
    return app.exec();
}
