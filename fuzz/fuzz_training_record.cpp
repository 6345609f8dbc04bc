// A line of the training record: reading never crashes, and whatever reads as a run survives a
// write and a read unchanged.
#include <cstdlib>
#include <string>

#include "game/training/TrainingRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto run = TrainingRun::FromJsonLine(line, why);
    if (!run) return 0;
    const auto again = TrainingRun::FromJsonLine(run->ToJsonLine(), why);
    if (!again || !(*again == *run)) std::abort();
    return 0;
}
