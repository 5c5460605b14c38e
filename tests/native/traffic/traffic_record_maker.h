// Traffic records and tables for tests of the drawing rules: a zeroed record with an id, texts
// written within their fields, and a table on the heap (it is too large for a test's stack).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "traffic_table.h"

// Writes text into a record's text field, cut to the field and terminated.
template <size_t Size>
void setText(char (&field)[Size], const std::string& text) {
    const size_t length = text.size() < Size - 1 ? text.size() : Size - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

inline vistrak::TrafficRecord makeRecord(uint32_t objectId) {
    vistrak::TrafficRecord record{};
    record.objectId = objectId;
    record.active = 1;
    return record;
}

inline std::unique_ptr<vistrak::TrafficTable> makeTable() {
    return std::make_unique<vistrak::TrafficTable>();
}

// Fills the table with one active record per id, in this order.
inline void fillTable(vistrak::TrafficTable& table, std::initializer_list<uint32_t> ids) {
    int32_t index = 0;
    for (const uint32_t id : ids) {
        table.records[index++] = makeRecord(id);
    }
    table.count = index;
}
