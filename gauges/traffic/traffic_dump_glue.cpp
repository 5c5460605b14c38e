#include "traffic_dump_glue.h"

#include <cstdio>

#include "traffic_dump.h"

namespace vistrak::glue {

namespace {

// Relative to the host's current directory. Text mode: the runtime stores each "\n" as CR LF.
constexpr char DumpPath[] = ".\\modules\\AI.ck0";
constexpr char DumpMode[] = "w+";

}  // namespace

void writeTrafficDump(const TrafficTable& table) {
    FILE* file = std::fopen(DumpPath, DumpMode);
    if (file == nullptr) {
        return;
    }
    char line[DumpLineSize];
    formatDumpHeader(recordCount(table), line, sizeof line);
    std::fputs(line, file);
    for (int32_t i = 0; i < table.count && i < TrafficCapacity; ++i) {
        formatDumpIdentityLine(table.records[i], line, sizeof line);
        std::fputs(line, file);
        formatDumpStateLine(table.records[i], line, sizeof line);
        std::fputs(line, file);
    }
    std::fclose(file);
}

}  // namespace vistrak::glue
