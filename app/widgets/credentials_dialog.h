#pragma once

#include "app/ui/dialog_frame.h"

#include <optional>

class QAction;
class QLabel;
class QPushButton;

namespace dovalek {

class TextField;
class ToggleSwitch;

// The connection data of one report download. The password is only ever held
// in memory; the caller clears it when its run ends.
struct FmCredentials {
    QString server, database, idEigenaar, idRapport, userName, password;
    // Photos through container fields; false: through Base64 text fields.
    bool useContainer = true;
};

// The connection data of one emergency-lighting import.
struct NoodverlichtingFmCredentials {
    QString server, database, idEigenaar, uuidObject, userName, password;
};

// Asks for the remote system's connection data, in the download form or the
// emergency-lighting form. The database, owner id, user name and the form's
// own id are remembered in the settings store; the server always starts at the
// deployment's default host and the password is never stored.
class CredentialsDialog : public DialogFrame {
    Q_OBJECT
public:
    enum class Form { Download, Noodverlichting };

    // Fills the fields from the settings store.
    CredentialsDialog(QWidget* parent, Form form);
    ~CredentialsDialog() override;

    // Reads and (on "Verbinden") writes the fm_ keys through SettingsStore; std::nullopt when cancelled.
    static std::optional<FmCredentials> askDownload(QWidget* parent);
    static std::optional<NoodverlichtingFmCredentials> askNoodverlichting(QWidget* parent);
    // Test seams: the next ask returns this without showing anything.
    static void setNextDownloadAnswer(std::optional<FmCredentials> answer);
    static void setNextNoodverlichtingAnswer(std::optional<NoodverlichtingFmCredentials> answer);

    // The host the "Server" field starts with, set when the program is built.
    static QString defaultServer();

    // Set once "Verbinden" has accepted the fields.
    std::optional<FmCredentials> downloadAnswer() const { return download_; }
    std::optional<NoodverlichtingFmCredentials> noodverlichtingAnswer() const { return noodverlichting_; }

protected:
    void retranslate() override;

private:
    bool complete() const;
    // The first required field left empty; nullptr when none is.
    TextField* missingField() const;
    void confirm();
    void updatePasswordShown(bool shown);

    Form form_;
    TextField* server_ = nullptr;
    TextField* database_ = nullptr;
    TextField* owner_ = nullptr;
    // ID_Rapport in the download form, UUID_Object in the other.
    TextField* formId_ = nullptr;
    TextField* user_ = nullptr;
    TextField* password_ = nullptr;
    QAction* eye_ = nullptr;
    ToggleSwitch* container_ = nullptr;
    QLabel* containerHint_ = nullptr;
    // Names the field that keeps "Verbinden" from connecting.
    QLabel* missing_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* connect_ = nullptr;
    std::optional<FmCredentials> download_;
    std::optional<NoodverlichtingFmCredentials> noodverlichting_;
};

} // namespace dovalek
