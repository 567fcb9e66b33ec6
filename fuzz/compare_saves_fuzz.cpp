// Reads any bytes as a save the way `velmora-cli diff` and `export` read one, without the workspace: compares it with
// itself and with a copy with one byte changed, and lays out every kind of export table. A crash, a save that
// differs from itself, or a changed byte that neither a field nor a range reports ends the run.

#include "changes/display_names.h"
#include "changes/save_diff.h"
#include "changes/save_image.h"
#include "export/world_export.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

using namespace velmora;

namespace {

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// Reads every cell, so that none of the table's work can be left out.
struct Reader : TableSink {
    std::size_t columnCount = 0, cells = 0;
    void columns(std::span<const std::string> headers) override { columnCount = headers.size(); }
    void row(std::span<const Cell> row) override
    {
        if (row.size() != columnCount)
            fault("a row with another number of cells than the table has columns");
        for (const Cell& c : row)
            cells += c.text.size() + std::size_t(c.number != 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string reason;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto image = SaveImage::fromBytes(bytes, reason);
    if (!image)
        return 0;

    const SaveDifferences self = compareSaves(*image, *image);
    if (!self.mismatch.empty() || !self.changes.empty() || !self.ranges.empty())
        fault("a save differs from itself");

    if (size > 0) {
        std::vector<std::uint8_t> changed = bytes;
        const std::size_t at = size / 2;
        changed[at] ^= 0x5a;
        if (const auto other = SaveImage::fromBytes(changed, reason)) {
            const SaveDifferences d = compareSaves(*image, *other);
            if (d.mismatch.empty() && d.changes.empty() && d.ranges.empty())
                fault("a changed byte that nothing reports");
        }
    }

    for (const ExportKindName& k : ExportKinds) {
        WorldRecords world([&image](Component c) { return image->records(c); });
        Reader reader;
        exportTable(world, k.kind, reader);
    }
    return 0;
}
