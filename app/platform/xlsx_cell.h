#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>

namespace dovalek {

// One cell of a workbook as the reader decodes it. The text forms are the
// ones the workbook imports compare and store.
class XlsxCell {
public:
    enum class Kind : std::uint8_t { Empty, Text, Integer, Number, Boolean, Date, DateTime, Time };

    XlsxCell() = default;
    static XlsxCell text(QString value);
    static XlsxCell integer(qint64 value);
    static XlsxCell number(double value);
    static XlsxCell boolean(bool value);
    // A calendar date, a moment (taken as UTC) or a time of day.
    static XlsxCell date(const QDate& value);
    static XlsxCell dateTime(const QDateTime& valueUtc);
    static XlsxCell time(const QTime& value);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumeric() const { return kind_ == Kind::Integer || kind_ == Kind::Number; }

    // Text of a text cell (also an error value such as "#N/A"); empty otherwise.
    const QString& textValue() const { return text_; }
    qint64 integerValue() const { return kind_ == Kind::Integer ? integer_ : static_cast<qint64>(number_); }
    // Numeric value of an integer or number cell; 0 for other kinds.
    double numberValue() const;
    bool booleanValue() const { return kind_ == Kind::Boolean && integer_ != 0; }
    QDate dateValue() const;
    QDateTime dateTimeValue() const; // UTC; also for a date cell (midnight)
    QTime timeValue() const;

    // The text form: the text itself; integers as plain digits; other numbers
    // as the shortest decimal that reads back the same, with ".0" when whole;
    // dates as "2024-03-05T00:00:00.000Z", date-times as "2024-03-05T14:30:00.000Z",
    // times as "14:30:00"; "true"/"false"; the empty text for an empty cell.
    QString toText() const;

    // The shortest round-trip decimal of a double, ".0" appended when whole.
    static QString formatNumber(double value);

private:
    Kind kind_ = Kind::Empty;
    // Integer, boolean (0/1), milliseconds since the epoch (date, date-time)
    // or milliseconds of the day (time).
    qint64 integer_ = 0;
    double number_ = 0;
    QString text_;
};

} // namespace dovalek
