#pragma once
// The trainer's report: reads the training record of the data folder (--data-dir, else the
// per-user folder) and writes it as a page (HTML), a table of attempts (CSV) or as xAPI
// statements (JSON), in the stored language. Changes nothing in the data folder.

#include "app/Options.h"

namespace app {

// Returns the process exit code (0 written, 1 record unreadable or output not written).
int RunReport(const Options& options);

}  // namespace app
