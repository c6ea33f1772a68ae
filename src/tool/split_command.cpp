// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool split: every page number of a packet stream as a TTI file of its
// own, and what the stream held on standard error.
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "formats/page_file_types.h"
#include "formats/page_file_writer.h"
#include "formats/page_readers.h"
#include "formats/t42_stream.h"
#include "page/ttx_carousel.h"
#include "tool/tool_commands.h"

namespace {

// Turns one packet stream into a folder of TTI files, one for each page number in the stream's
// page list. RunSplit gives up before it touches the folder when the stream cannot be opened or
// lists no page; after that it builds, names and saves the pages in turn, paths to `out`, failures
// and the closing summary to `err`. A page that cannot be saved does not stop the others, but the
// exit status keeps the failure. Names use uppercase hexadecimal, so 0x15A becomes P15A.tti.
std::string PageFileName(int magazinePage) {
  char name[16];
  std::snprintf(name, sizeof name, "P%03X.tti", static_cast<unsigned int>(magazinePage));
  return name;
}

void WriteSummary(const std::string& path, const T42Stream& stream, const std::vector<T42PageSummary>& pages,
                  std::ostream& err) {
  const T42StreamCounts& counts = stream.Counts();
  std::uint64_t subpages = 0;
  for (const T42PageSummary& page : pages) subpages += static_cast<std::uint64_t>(page.subpages);
  err << "wxmiv-tool: " << path << ": " << pages.size() << " pages, " << subpages << " subpages, "
      << counts.packetsRead << " packets read, " << counts.packetsSkipped << " packets skipped, "
      << counts.rowsWithErrors << " rows with errors";
  if (counts.packetsOutside > 0) err << ", " << counts.packetsOutside << " packets outside any page";
  if (counts.subpagesDropped > 0)
    err << ", " << counts.subpagesDropped << " subpages over the limit left out";
  if (counts.realignments > 0 || counts.bytesSkipped > 0) {
    err << ", " << counts.realignments << " re-alignments after lost or extra bytes (" << counts.bytesSkipped
        << " bytes skipped)";
  }
  if (counts.cutBytes > 0) err << ", the last packet cut after " << counts.cutBytes << " bytes";
  if (counts.stoppedWithoutPages) err << ", " << StreamStopText();
  err << "\n";
  // A TTI file always gives a region: say where the stream gave none.
  if (counts.subpagesWithoutRegion > 0) {
    err << "wxmiv-tool: " << path << ": " << counts.subpagesWithoutRegion
        << " subpages have no character-set region in the stream (no X/28 or M/29 packet names one the "
           "editor "
           "draws): their TTI files say region 0\n";
  }
}

}  // namespace

int RunSplit(const ToolArguments& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return kExitUsage;
  const std::string& streamPath = args[0];
  const std::filesystem::path folder(args[1]);
  T42Stream stream;
  if (!stream.ReadFile(streamPath)) {
    ReportUnopenedFile(streamPath, errno, err);
    return kExitFailed;
  }
  const std::vector<T42PageSummary> pages = stream.Pages();
  if (pages.empty()) {
    WriteSummary(streamPath, stream, pages, err);
    err << "wxmiv-tool: " << streamPath << ": no page found in the packet stream\n";
    return kExitFailed;
  }
  // Each file reaches the disk before it takes its name, and whatever
  // stands at that name (a link too) is replaced rather than written
  // through; the files take their names in batches, after one sync.
  FolderWriter writer;
  std::string why;
  if (!writer.Open(args[1], why)) {
    err << "wxmiv-tool: " << args[1] << ": not a folder that can be written: " << why << "\n";
    return kExitFailed;
  }
  int status = kExitOk;
  std::vector<FolderWrite> done;
  const auto report = [&] {
    for (const FolderWrite& write : done) {
      const std::string path = (folder / write.name).string();
      if (write.written) {
        out << path << "\n";
      } else {
        err << "wxmiv-tool: " << path << ": could not be written: " << write.why << "\n";
        status = kExitFailed;
      }
    }
    done.clear();
  };
  for (const T42PageSummary& summary : pages) {
    TTXCarousel page;
    LoadStreamPage(page, stream, summary.magazinePage, pages.size(), streamPath, BaseName(streamPath));
    const std::string name = PageFileName(summary.magazinePage);
    writer.Write(name, CarouselAsTti(page, (folder / name).string()), done);
    report();
  }
  writer.Finish(done);
  report();
  WriteSummary(streamPath, stream, pages, err);
  // The pages found are written, but the stream was not read to its end.
  return stream.Counts().stoppedWithoutPages ? kExitFailed : status;
}
