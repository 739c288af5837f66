/*
 * Asks for connection data in one of two forms and returns it as an optional struct. The static
 * ask functions first look for an answer queued by the matching setNext function; without one they
 * run the dialog modally and read its result. That result is filled in only by confirm(), which
 * checks the required fields, builds the struct, remembers part of the input and then accepts, so
 * cancelling leaves it empty. The constructor creates the widgets first, then fills in the
 * remembered values, and sets all texts last through retranslate(), which relies on the widgets
 * being there.
 */
#include "app/widgets/credentials_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/settings_store.h"
#include "app/ui/icons.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"
#include "app/widgets/toggle_switch.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef DOVALEK_FM_DEFAULT_HOST
// Used only when the build does not define the host itself. The value must be a string literal,
// because defaultServer() passes it to QStringLiteral.
#define DOVALEK_FM_DEFAULT_HOST ""
#endif

namespace dovalek {

namespace {

// Remembered values are found again by these names, so renaming a key loses what users have
// stored. Database, owner and user are shared by both forms, while the report and object ids have
// separate keys so that neither form overwrites the other's id.
const QString kDatabaseKey = QStringLiteral("fm_database");
const QString kOwnerKey = QStringLiteral("fm_id_eigenaar");
const QString kReportKey = QStringLiteral("fm_id_rapport");
const QString kObjectKey = QStringLiteral("fm_uuid_object");
const QString kUserKey = QStringLiteral("fm_username");

// No question is recorded: the dialog asks the same thing every time.
struct NoQuestion {};

// One hook for the whole process, created at first use. Each form has its own, so an answer queued
// for one cannot be taken by the other.
NextAnswer<std::optional<FmCredentials>, NoQuestion>& nextDownload()
{
    static NextAnswer<std::optional<FmCredentials>, NoQuestion> hook;
    return hook;
}

NextAnswer<std::optional<NoodverlichtingFmCredentials>, NoQuestion>& nextNoodverlichting()
{
    static NextAnswer<std::optional<NoodverlichtingFmCredentials>, NoQuestion> hook;
    return hook;
}

// A store that is not installed and a key without a value both give an empty string, so callers
// need only one test for "nothing remembered".
QString stored(const QString& key)
{
    if (!SettingsStore::isInstalled())
        return {};
    return SettingsStore::instance().text(key).value_or(QString());
}

// Adds a field at the end of `body`, owned by the dialog. Its label stays empty until
// retranslate() sets it. The input hints are added to those the field already has, not put in
// their place.
TextField* addField(QWidget* dialog, QVBoxLayout* body, const char* name, TextField::KeyboardType keyboard)
{
    TextField::Options options;
    options.keyboardType = keyboard;
    auto* field = new TextField(QString(), options, dialog);
    field->setObjectName(QString::fromLatin1(name));
    // Connection data are typed exactly; the platform must not "correct" them.
    field->lineEdit()->setInputMethodHints(field->lineEdit()->inputMethodHints() | Qt::ImhNoAutoUppercase
                                           | Qt::ImhNoPredictiveText);
    body->addWidget(field);
    return field;
}

} // namespace

CredentialsDialog::CredentialsDialog(QWidget* parent, Form form)
    : DialogFrame(parent)
    , form_(form)
{
    setObjectName(QStringLiteral("CredentialsDialog"));
    const bool download = form_ == Form::Download;
    QVBoxLayout* body = bodyLayout();
    server_ = addField(this, body, "CredServer", TextField::KeyboardType::Text);
    database_ = addField(this, body, "CredDatabase", TextField::KeyboardType::Text);
    owner_ = addField(this, body, "CredOwner", TextField::KeyboardType::Number);
    // One member serves both forms: a numeric report id or an object id typed as text.
    formId_ = addField(this, body, download ? "CredReport" : "CredObject",
                       download ? TextField::KeyboardType::Number : TextField::KeyboardType::Text);
    user_ = addField(this, body, "CredUser", TextField::KeyboardType::Text);
    password_ = addField(this, body, "CredPassword", TextField::KeyboardType::Text);
    password_->lineEdit()->setEchoMode(QLineEdit::Password);
    eye_ = password_->lineEdit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    eye_->setObjectName(QStringLiteral("CredShowPassword"));
    eye_->setCheckable(true);
    connect(eye_, &QAction::toggled, this, &CredentialsDialog::updatePasswordShown);

    // In the other form container_ and containerHint_ stay null, so code that both forms run must
    // test for them, as retranslate() does.
    if (download) {
        container_ = new ToggleSwitch(this);
        container_->setObjectName(QStringLiteral("CredContainer"));
        // Set before the signal is connected: retranslate() also writes to cancel_ and connect_,
        // which do not exist yet at this point.
        container_->setChecked(true);
        containerHint_ = new QLabel(this);
        containerHint_->setObjectName(QStringLiteral("CardSubtitle"));
        containerHint_->setProperty("cardSubtitle", true);
        body->addWidget(container_);
        body->addWidget(containerHint_);
        // The hint under the switch depends on its state, and retranslate() chooses that text.
        connect(container_, &ToggleSwitch::toggled, this, &CredentialsDialog::retranslate);
    }

    missing_ = new QLabel(this);
    missing_->setObjectName(QStringLiteral("CredMissing"));
    missing_->setWordWrap(true);
    QPalette missingColours = missing_->palette();
    missingColours.setColor(QPalette::WindowText, Theme::colors().error);
    missing_->setPalette(missingColours);
    missing_->hide();
    body->addWidget(missing_);

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CredCancel"));
    cancel_->setProperty("flat", true);
    // Otherwise Qt would make Cancel the default button while it has the focus, and Enter would
    // cancel instead of connect.
    cancel_->setAutoDefault(false);
    connect_ = new QPushButton(this);
    connect_->setObjectName(QStringLiteral("CredConnect"));
    connect_->setProperty("filled", true);
    connect_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(connect_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(connect_, &QPushButton::clicked, this, &CredentialsDialog::confirm);
    // An edit in any of the fields takes the message away; the next confirm() checks again and
    // shows it if something is still empty.
    for (TextField* field : {server_, database_, owner_, formId_, user_, password_})
        connect(field->lineEdit(), &QLineEdit::textChanged, missing_, &QLabel::hide);

    server_->setText(defaultServer());
    const QString database = stored(kDatabaseKey);
    // The database is not a required field, so an empty one can have been stored; the default then
    // comes back the next time.
    database_->setText(database.isEmpty() ? AppLocalizations::of(this).credDefaultDatabase() : database);
    owner_->setText(stored(kOwnerKey));
    formId_->setText(stored(download ? kReportKey : kObjectKey));
    user_->setText(stored(kUserKey));
    // The eye starts unchecked, so no toggled signal arrives to set its first icon. This call does
    // it.
    updatePasswordShown(false);
    // Afterwards the focus goes to the owner id while that is empty, and otherwise to the
    // password, which has to be typed each time.
    retranslate();
    (owner_->text().isEmpty() ? owner_ : password_)->setFocus();
}

CredentialsDialog::~CredentialsDialog()
{
    // The typed password should not linger in the field's buffer.
    password_->setText(QString());
}

std::optional<FmCredentials> CredentialsDialog::askDownload(QWidget* parent)
{
    // There are two optionals here: the outer one tells whether an answer was queued, the inner
    // one is that answer. A queued std::nullopt therefore returns at once, like a cancelled
    // dialog.
    if (auto answer = nextDownload().take({}))
        return *answer;
    CredentialsDialog dialog(parent, Form::Download);
    // The result code is not needed: download_ is set only in confirm(), just before it accepts.
    dialog.exec();
    return dialog.downloadAnswer();
}

std::optional<NoodverlichtingFmCredentials> CredentialsDialog::askNoodverlichting(QWidget* parent)
{
    if (auto answer = nextNoodverlichting().take({}))
        return *answer;
    CredentialsDialog dialog(parent, Form::Noodverlichting);
    dialog.exec();
    return dialog.noodverlichtingAnswer();
}

void CredentialsDialog::setNextDownloadAnswer(std::optional<FmCredentials> answer)
{
    nextDownload().set(std::move(answer));
}

void CredentialsDialog::setNextNoodverlichtingAnswer(std::optional<NoodverlichtingFmCredentials> answer)
{
    nextNoodverlichting().set(std::move(answer));
}

QString CredentialsDialog::defaultServer()
{
    return QStringLiteral(DOVALEK_FM_DEFAULT_HOST);
}

// Tests the same fields as missingField(), and the two must change together: a rule added only
// here would make the connect button do nothing, without a message. Server and database may be
// empty, and so may the report id in the download form; the object id may not.
bool CredentialsDialog::complete() const
{
    // The password is taken as typed: one of blanks is a password too.
    return !owner_->text().trimmed().isEmpty() && !user_->text().trimmed().isEmpty() && !password_->text().isEmpty()
           && (form_ == Form::Download || !formId_->text().trimmed().isEmpty());
}

// Checks in the order of the fields on screen, so the user is sent to the topmost empty one.
TextField* CredentialsDialog::missingField() const
{
    if (owner_->text().trimmed().isEmpty())
        return owner_;
    if (form_ == Form::Noodverlichting && formId_->text().trimmed().isEmpty())
        return formId_;
    if (user_->text().trimmed().isEmpty())
        return user_;
    if (password_->text().isEmpty())
        return password_;
    return nullptr;
}

void CredentialsDialog::confirm()
{
    // Nothing connects without them; the dialog says which one is empty.
    if (TextField* missing = missingField()) {
        // Takes the name from the field's own label, so the message uses the same words as the
        // form.
        missing_->setText(AppLocalizations::of(this).credMissing().arg(missing->label()));
        missing_->show();
        missing->lineEdit()->setFocus();
        return;
    }
    if (!complete())
        return;
    const QString server = server_->text().trimmed();
    const QString database = database_->text().trimmed();
    const QString owner = owner_->text().trimmed();
    const QString formId = formId_->text().trimmed();
    const QString user = user_->text().trimmed();
    // Only the struct of the current form is filled; the other answer stays empty. container_ may
    // be read here because the download form always creates it.
    if (form_ == Form::Download)
        download_ = FmCredentials{server, database, owner, formId, user, password_->text(), container_->isChecked()};
    else
        noodverlichting_ = NoodverlichtingFmCredentials{server, database, owner, formId, user, password_->text()};
    // Reached only with valid input, so a cancelled dialog leaves the earlier remembered values
    // alone. Without a store the answer is still returned, just not remembered.
    if (SettingsStore::isInstalled()) {
        SettingsStore& store = SettingsStore::instance();
        store.setText(kDatabaseKey, database);
        store.setText(kOwnerKey, owner);
        store.setText(form_ == Form::Download ? kReportKey : kObjectKey, formId);
        store.setText(kUserKey, user);
    }
    accept();
}

// Runs on each toggle of the eye and once from the constructor. The icon shows the present state,
// while the tooltip names what a press will do.
void CredentialsDialog::updatePasswordShown(bool shown)
{
    password_->lineEdit()->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // While hidden the field shows the crossed-out eye: pressing it shows the text.
    eye_->setIcon(Icons::icon(shown ? IconKind::Eye : IconKind::EyeOff));
    const AppLocalizations l10n = AppLocalizations::of(this);
    eye_->setToolTip(shown ? l10n.credHidePassword() : l10n.credShowPassword());
}

// Needs all widgets of the form to exist, as only container_ is tested for null. Besides the
// language, it also depends on the switch and the eye, whose present states choose the hint and
// the tooltip.
void CredentialsDialog::retranslate()
{
    const AppLocalizations l10n = AppLocalizations::of(this);
    setTitle(l10n.credTitle());
    server_->setLabel(l10n.credServer());
    database_->setLabel(l10n.credDatabase());
    owner_->setLabel(l10n.credOwner());
    formId_->setLabel(form_ == Form::Download ? l10n.credReport() : l10n.credObject());
    user_->setLabel(l10n.credUser());
    password_->setLabel(l10n.credPassword());
    if (container_) {
        container_->setText(l10n.credContainer());
        containerHint_->setText(container_->isChecked() ? l10n.credContainerOn() : l10n.credContainerOff());
    }
    eye_->setToolTip(eye_->isChecked() ? l10n.credHidePassword() : l10n.credShowPassword());
    cancel_->setText(l10n.credCancel());
    connect_->setText(l10n.credConnect());
}

} // namespace dovalek
