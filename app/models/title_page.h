#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The title page of one inspection's report, one row of `title_pages`. Each of the
// eight blocks is placed by its centre (x, y) and size (w, h), all fractions of the
// A4 page from its top-left corner; the values are neither clamped nor checked.
// A layout carrier for the company default has inspection id 0 and no texts.
struct TitlePage {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString title;
    QString subtitle;
    std::optional<QString> photoPath;
    std::optional<QString> logoTitelpaginaPath; // background of this page; nothing in the program sets it
    QString inspectionDate;
    QString inspectionDateEnd;
    QString identificationCode;
    QString projectNumber;
    double titleX = 0.5;
    double titleY = 0.15;
    double titleW = 0.8;
    double titleH = 0.1;
    double photoX = 0.5;
    double photoY = 0.5;
    double photoW = 0.6;
    double photoH = 0.35;
    double dateX = 0.5;
    double dateY = 0.78;
    double dateW = 0.7;
    double dateH = 0.065;
    double codeX = 0.5;
    double codeY = 0.86;
    double codeW = 0.7;
    double codeH = 0.065;
    double projectX = 0.5;
    double projectY = 0.93;
    double projectW = 0.7;
    double projectH = 0.065;
    double subtitleX = 0.5;
    double subtitleY = 0.26;
    double subtitleW = 0.7;
    double subtitleH = 0.07;
    double logoX = 0.82;
    double logoY = 0.07;
    double logoW = 0.3;
    double logoH = 0.12;
    double addressNameX = 0.5;
    double addressNameY = 0.72;
    double addressNameW = 0.7;
    double addressNameH = 0.065;
    bool showSciosLogo = true;
    bool dateColorWhite = false;
    bool codeColorWhite = false;
    bool projectColorWhite = false;
    bool layoutLocked = true;

    static TitlePage fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const TitlePage&) const = default;
};

} // namespace dovalek
