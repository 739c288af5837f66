#pragma once

#include <QByteArray>

#include <vector>

namespace dovalek::test {

// One entry of a hand-made archive; the fields go into both headers as given,
// so that a test can make them lie.
struct RawEntry {
    QByteArray name;
    QByteArray data; // as stored: raw Deflate when method is 8
    quint16 method = 0;
    quint16 flags = 0;
    quint32 crc = 0;
    quint32 size = 0; // declared uncompressed size
};

// An archive whose headers say exactly what the entries claim.
QByteArray rawZip(const std::vector<RawEntry>& entries);

} // namespace dovalek::test
