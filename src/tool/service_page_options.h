// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the service that `show` and `render` draw a page's DRCS
// characters and objects from: found in the stream the page came from, or
// named by the options --drcs, --global-drcs, --objects and
// --global-objects, each a page file of any format the tool reads, which
// take the place of what the stream gives.
#pragma once

#include <ostream>
#include <string>

#include "display/object_pages.h"
#include "formats/stream_service_pages.h"
#include "tool/tool_commands.h"

struct ServicePageFiles {
  std::string normalDrcs;
  std::string globalDrcs;
  std::string publicObjects;
  std::string globalObjects;
};

// True when args[i] is one of the options; `value` is then its file name
// (empty when none was given) and `i` the index of the last argument taken.
bool TakeServicePageOption(const ToolArguments& args, std::size_t& i, ServicePageFiles& files,
                           std::string& value);

class ServicePageSet {
 public:
  // The pages for `root`, read from `rootPath`: a stream's own, then the
  // files named. False, with the reason told on `err`, when a file named
  // cannot be read as a page.
  bool Load(const ServicePageFiles& files, const TTXCarousel& root, const std::string& rootPath,
            std::ostream& err);
  ServicePages Pages() const;

 private:
  StreamServicePages m_Pages;
};
