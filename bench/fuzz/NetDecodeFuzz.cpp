// libFuzzer target over the receiving side of the two-player network: the first byte of an input picks
// the side (odd: the host, from the joining client), the rest is one packet of frames. Run it with a
// corpus folder: an empty one is filled with valid frames of every kind first.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/net/NetTestSession.h"

using namespace pinfolk::nettest;

namespace {

NetFuzzer& Fuzzer() {
    static NetFuzzer* fuzzer = [] {
        engine::Log::SetQuiet(true);
        journal().keepLines = false;
        auto* f = new NetFuzzer;
        if (!f->Start()) std::abort();
        return f;
    }();
    return *fuzzer;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        std::filesystem::path dir((*argv)[i]);
        if ((*argv)[i][0] == '-' || !std::filesystem::is_directory(dir) || !std::filesystem::is_empty(dir))
            continue;
        int n = 0;
        for (const auto& seed : Fuzzer().seeds()) {
            std::ofstream out(dir / ("seed" + std::to_string(n++)), std::ios::binary);
            out.put(static_cast<char>(seed.toServer ? 1 : 0));
            out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                      static_cast<std::streamsize>(seed.bytes.size()));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzzer().FeedOne(data, size);
    if (journal().violations != 0) std::abort();
    return 0;
}
