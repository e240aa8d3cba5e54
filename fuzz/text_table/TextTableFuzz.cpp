// The language file reader on any bytes: never a crash, a read outside the text or an escaped
// exception, and every stored pair is found again by its key.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/text/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zorblent::TextTable table;
    const zorblent::TextTableParse parse = table.Parse(text, true);
    if (parse.stored != static_cast<int>(table.Size())) std::abort();
    for (const zorblent::TextTable::Pair& p : table.Pairs()) {
        if (p.key.empty() || table.Find(p.key) != p.value) std::abort();
        if (p.key.find("\\n") != std::string_view::npos || p.value.find("\\n") != std::string_view::npos) std::abort();
    }
    if (table.AllCharacters().find('\n') != std::string::npos) std::abort();
    return 0;
}
