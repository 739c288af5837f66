#include "tests/support/raw_zip.h"

namespace dovalek::test {

namespace {

void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

QByteArray rawZip(const std::vector<RawEntry>& entries)
{
    QByteArray out;
    QByteArray central;
    for (const RawEntry& e : entries) {
        const quint32 offset = quint32(out.size());
        const auto header = [&](QByteArray& h, bool isCentral) {
            put32(h, isCentral ? 0x02014b50 : 0x04034b50);
            if (isCentral)
                put16(h, 20); // made by
            put16(h, 20); // needed
            put16(h, e.flags);
            put16(h, e.method);
            put16(h, 0);
            put16(h, 0x21); // 1 January 1980
            put32(h, e.crc);
            put32(h, quint32(e.data.size()));
            put32(h, e.size);
            put16(h, quint32(e.name.size()));
            put16(h, 0);
            if (isCentral) {
                put16(h, 0);
                put16(h, 0);
                put16(h, 0);
                put32(h, 0);
                put32(h, offset);
            }
            h.append(e.name);
        };
        header(out, false);
        out.append(e.data);
        header(central, true);
    }
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace dovalek::test
