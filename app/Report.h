#pragma once
// The trainer's report: reads the training record of the data folder (--data-dir, else the
// per-user folder) and writes it as a page (HTML), a table of attempts (CSV) or as xAPI
// statements (JSON), in the stored language. Changes nothing in the data folder: the report
// goes elsewhere, and replaces only a report it wrote (--overwrite: any file). The record is
// read as a stream, run by run, so a record of any length is reported in memory that holds one
// learner's runs at a time.

#include "app/Options.h"

namespace app {

// Returns the process exit code (0 written; 1 no such data folder, an output refused, the
// record unreadable or the output not written).
int RunReport(const Options& options);

}  // namespace app
