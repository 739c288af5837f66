#pragma once

#include <QByteArray>
#include <QIODevice>

namespace dovalek {

// Stands between the PDF writer and the real device, so that the documents
// carry no metadata: Qt's writer always names itself as producer and writes
// the time of writing. What is written while held back (the document's start,
// where the writer puts its Info dictionary) is passed on once released, with
// the values of that dictionary blanked. Every byte keeps its place, so the
// cross-reference table stays right.
class InfoFreeDevice : public QIODevice {
public:
    // Opens for writing and holds back until release().
    explicit InfoFreeDevice(QIODevice* target);

    // Blanks the Info dictionary in what was held back and passes it on,
    // as everything written from then on. False when the target refused it.
    bool release();

    // Replaces the values of the first Info dictionary in bytes by spaces,
    // leaving `<<` and `>>`: an empty dictionary of the same length. False
    // when bytes hold none (or one with entries other than the Info keys).
    static bool blankInfo(QByteArray& bytes);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool pass(const char* data, qint64 size);

    QIODevice* target_;
    QByteArray held_;
    bool holding_ = true;
};

} // namespace dovalek
