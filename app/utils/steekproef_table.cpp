#include "app/utils/steekproef_table.h"

namespace dovalek {

namespace {

struct TableRow {
    std::int64_t from;
    std::int64_t to;
    SteekproefRow sample;
};

const TableRow kTable[] = {
    {2, 8, {2, 0, 1}},       {9, 15, {3, 0, 1}},        {16, 25, {5, 0, 1}},        {26, 50, {8, 0, 1}},
    {51, 90, {13, 0, 1}},    {91, 150, {20, 0, 1}},     {151, 280, {32, 1, 2}},     {281, 500, {50, 1, 2}},
    {501, 1200, {80, 2, 3}}, {1201, 3200, {125, 3, 4}}, {3201, 10000, {200, 5, 6}}, {10001, 35000, {315, 7, 8}},
};

} // namespace

std::optional<SteekproefRow> lookupSteekproef(std::int64_t batchSize)
{
    for (const TableRow& row : kTable) {
        if (batchSize >= row.from && batchSize <= row.to)
            return row.sample;
    }
    return std::nullopt;
}

std::optional<std::int64_t> parseBatchSize(const QString& batchSize)
{
    bool ok = false;
    const qlonglong value = batchSize.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int64_t(value);
}

std::optional<SteekproefRow> lookupSteekproef(const QString& batchSize)
{
    const std::optional<std::int64_t> size = parseBatchSize(batchSize);
    return size ? lookupSteekproef(*size) : std::nullopt;
}

} // namespace dovalek
