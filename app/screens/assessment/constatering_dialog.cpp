/*
 * Edits one RapportConstatering in a modal dialog and stores it with the write its caller hands
 * in. edit() is the way in: it takes an answer set beforehand if there is one, and otherwise runs
 * the dialog. The constructor fills the fields from the entry, and result() lays the fields back
 * over a copy of it. The qualification is kept apart in code_, since its field shows a code joined
 * with a label.
 */
#include "app/screens/assessment/constatering_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/next_answer.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// The options of a text field that many lines high.
TextField::Options linesOf(int lines)
{
    TextField::Options options;
    options.maxLines = lines;
    return options;
}

// One hook for the whole process, made on first use and shared by edit(), setNextAnswer() and
// lastAskedEntry().
NextAnswer<std::optional<RapportConstatering>, RapportConstatering>& constateringDialogAnswer()
{
    static NextAnswer<std::optional<RapportConstatering>, RapportConstatering> hook;
    return hook;
}

// codeText() joins code and label with this and the `chosen` handler splits on it again, so it
// must not occur inside a code.
const QString kSeparator = QStringLiteral(" — ");

} // namespace

QString ConstateringDialog::codeText(const QString& code)
{
    return code + kSeparator + Kwalificatie::label(code);
}

// `groups` has been moved into groups_ by the time the body runs, so the body must read the member
// and not the parameter.
ConstateringDialog::ConstateringDialog(QWidget* parent, const RapportConstatering& entry, bool isNew,
                                       QStringList groups, Write write)
    : WritingDialog(parent)
    , write_(std::move(write))
    , entry_(entry)
    , isNew_(isNew)
    , groups_(std::move(groups))
    , code_(entry.kwalificatie)
{
    setObjectName(QStringLiteral("ConstateringDialog"));
    auto* groupRow = new QHBoxLayout;
    groupRow->setSpacing(4);
    groep_ = new TextField(QString(), this);
    groep_->setObjectName(QStringLiteral("groep"));
    groupRow->addWidget(groep_, 1);
    // Without existing groups there is no button: pickGroup_ stays null, and so does what
    // groupPickButton() returns.
    if (!groups_.isEmpty()) {
        pickGroup_ = new QToolButton(this);
        pickGroup_->setObjectName(QStringLiteral("PickGroupButton"));
        pickGroup_->setIcon(Icons::icon(IconKind::List));
        pickGroup_->setIconSize(QSize(24, 24));
        pickGroup_->setAutoRaise(true);
        connect(pickGroup_, &QToolButton::clicked, this, &ConstateringDialog::pickGroup);
        groupRow->addWidget(pickGroup_);
    }
    bodyLayout()->addLayout(groupRow);
    beschrijving_ = new TextField(QString(), this);
    beschrijving_->setObjectName(QStringLiteral("beschrijving"));
    tekst_ = new TextField(QString(), linesOf(4), this);
    tekst_->setObjectName(QStringLiteral("tekst"));
    kwalificatie_ = new ChoiceField(QString(), this);
    kwalificatie_->setObjectName(QStringLiteral("kwalificatie"));
    norm_ = new TextField(QString(), this);
    norm_->setObjectName(QStringLiteral("norm"));
    toelichting_ = new TextField(QString(), linesOf(3), this);
    toelichting_->setObjectName(QStringLiteral("toelichting"));
    for (QWidget* field : std::initializer_list<QWidget*>{beschrijving_, tekst_, kwalificatie_, norm_, toelichting_})
        bodyLayout()->addWidget(field);

    QStringList items;
    QList<QIcon> icons;
    for (const QString& code : Kwalificatie::choices()) {
        items << codeText(code);
        icons << Icons::icon(IconKind::DotFilled, ClassificationColors::kwalificatie().colorFor(code), 16);
    }
    kwalificatie_->setItems(items);
    kwalificatie_->setItemIcons(icons);
    // An unknown code shows no choice and stays as it is until one is chosen.
    kwalificatie_->setValue(Kwalificatie::choices().contains(entry.kwalificatie)
                                ? std::optional(codeText(entry.kwalificatie))
                                : std::nullopt);
    // Takes the part before the first separator: "Ge — Gering" gives "Ge". After construction
    // code_ changes only here, which is how an unknown code survives until a choice is made.
    connect(kwalificatie_, &ChoiceField::chosen, this,
            [this](const QString& text) { code_ = text.section(kSeparator, 0, 0); });

    groep_->setText(entry.groep);
    beschrijving_->setText(entry.beschrijving);
    tekst_->setText(entry.tekst);
    norm_->setText(entry.norm);
    toelichting_->setText(entry.toelichting);

    cancel_ = new QPushButton(this);
    cancel_->setProperty("flat", true);
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("ConstateringSaveButton"));
    save_->setProperty("filled", true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(save_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // result() is called on the click, so the write gets the fields as they stand at that moment.
    connect(save_, &QPushButton::clicked, this, [this] { storeWith(write_, result()); });
    setButtons(cancel_, save_);
    setRelativeWidth(0.5, 360, 480);
    retranslate();
}

// Starts from the entry as it was opened, so members that have no field here keep their values.
// The qualification comes from code_ and not from the text of its field.
RapportConstatering ConstateringDialog::result() const
{
    RapportConstatering r = entry_;
    r.groep = groep_->text().trimmed();
    r.beschrijving = beschrijving_->text().trimmed();
    r.tekst = tekst_->text().trimmed();
    r.kwalificatie = code_;
    r.norm = norm_->text().trimmed();
    r.toelichting = toelichting_->text().trimmed();
    return r;
}

void ConstateringDialog::pickGroup()
{
    std::vector<ChoiceListDialog::Entry> entries;
    // The entries keep the order of groups_, so the chosen index can be looked up there directly.
    for (const QString& group : groups_)
        entries.push_back({group, {}, {}});
    const std::optional<int> chosen = ChoiceListDialog::choose(
        this, [this] { return AppLocalizations::of(this).libraryChooseGroup(); }, std::move(entries));
    // The pick replaces whatever was typed as the group; cancelling leaves it alone.
    if (chosen)
        groep_->setText(groups_.value(*chosen));
}

std::optional<RapportConstatering> ConstateringDialog::edit(QWidget* parent, const RapportConstatering& entry,
                                                            bool isNew, const QStringList& groups, Write write)
{
    // The outer optional tells whether an answer was set, the inner one what it is. With none set
    // the dialog runs; an empty one returns nothing and writes nothing; an entry goes through the
    // write without a dialog.
    if (auto answer = constateringDialogAnswer().take(entry)) {
        if (!*answer)
            return std::nullopt;
        return storeAnswer(**answer, write);
    }
    ConstateringDialog dialog(parent, entry, isNew, groups, std::move(write));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // This is the entry read from the fields, not the int of QDialog::result(), which the class's
    // own result() hides.
    return dialog.result();
}

void ConstateringDialog::setNextAnswer(std::optional<RapportConstatering> answer)
{
    constateringDialogAnswer().set(std::move(answer));
}

RapportConstatering ConstateringDialog::lastAskedEntry()
{
    return constateringDialogAnswer().lastAsked();
}

void ConstateringDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(isNew_ ? t.libraryNewEntry() : t.libraryEditEntry());
    groep_->setLabel(t.libraryGroup());
    // Null when the dialog was opened without groups.
    if (pickGroup_)
        pickGroup_->setToolTip(t.libraryChooseGroupTooltip());
    beschrijving_->setLabel(t.libraryDescription());
    tekst_->setLabel(t.libraryText());
    kwalificatie_->setLabel(t.libraryQualification());
    norm_->setLabel(t.libraryNorm());
    toelichting_->setLabel(t.libraryExplanation());
    cancel_->setText(t.dutchCancel());
    save_->setText(t.dutchSave());
}

} // namespace dovalek
