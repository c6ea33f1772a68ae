// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing into a folder of this machine, such as an inserter's shared
// folder mounted here.
#pragma once

#include <ostream>
#include <string>

#include "page/diagnostics.h"
#include "publish/transfer_result.h"

class TransferControl;

// Copies the page file `localPath` into `folder` (a full path) as
// `fileName`, byte for byte, through a temporary file in that folder that
// is flushed to disk and then renamed over the name: a reader of the folder
// sees the old page or the new one, never a part. The page gets the mode that
// a new file gets, as a saved file does, also where it replaces an older
// page. Diagnostic lines go to `log`.
TransferResult PublishIntoFolder(const std::string& localPath, const std::string& folder,
                                 const std::string& fileName, TransferControl* control = nullptr,
                                 std::ostream& log = Diag());
