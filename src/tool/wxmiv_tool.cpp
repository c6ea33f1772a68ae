// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool: the page library on files, for scripts. Standard output carries
// only the result; the library's diagnostic lines are dropped, or go to
// standard error with --verbose.
#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "page/diagnostics.h"
#include "tool/check_command.h"
#include "tool/diagnostic_output.h"
#include "tool/picture_command.h"
#include "tool/render_command.h"
#include "tool/show_command.h"
#include "tool/tool_commands.h"
#include "wxmiv_version.h"

namespace {

// Runs the command-line program: it takes --verbose out of the words, sets where diagnostics go,
// and matches the first remaining word against a constant table of commands. That table drives
// everything else, since the command list, the usage lines, the help texts and the dispatch all
// read the same entries. A matched entry goes to RunCommand, which answers a help request itself
// or calls the entry's function with the standard streams, and adds the usage line when the
// function returns a usage error. The status that comes back becomes the exit status of the
// process.
struct Command {
  // Compared as a whole with the first word, so abbreviations do not match. The table is searched
  // from the top, which means that of two entries with the same name the later one could not be
  // reached.
  const char* name;
  // The arguments, as the usage lines show them.
  const char* synopsis;
  // One line in the list of commands.
  const char* summary;
  // What `wxmiv-tool NAME --help` prints after the usage line: what the
  // command does, then one line for each argument and option.
  const char* help;
  // Gets the arguments without the command's own name, so args[0] is the first word after it, and
  // the vector may be empty. The streams are for the result and then for the messages. Returning
  // kExitUsage has an effect beyond the status: RunCommand then prints the usage line, so a
  // function need not print it and can return without a message when the argument count alone is
  // wrong.
  int (*run)(const ToolArguments&, std::ostream&, std::ostream&);
};

// Every command, its usage and its help. A new command or option is added here.
constexpr Command kCommands[] = {
    {"dump", "FILE", "print the page file FILE as JSON",
     "Print the page file as JSON: whether it was loaded, for every subpage its\n"
     "properties, its stored rows as hexadecimal cell codes and its enhancement\n"
     "packets, the rows and packets that a packet stream gave damaged, and the\n"
     "magazine packets of the file's head.\n"
     "\n"
     "  FILE       a page file: TTI, T42, VTX, VTP, EP1, TTX or a raw page dump;\n"
     "             of a packet stream, its first page number\n",
     RunDump},
    {"convert", "IN OUT", "read the page file IN and write it as OUT, of the type of its extension",
     "Read any supported page file and write it as a TTI file, a packet stream or\n"
     "an EP1 file, as the output's extension says. A note tells what had to change\n"
     "on the way (an EP1 file holds one subpage; subcodes a header cannot hold; a\n"
     "region that a packet stream has no X/28 or M/29 packet for).\n"
     "\n"
     "  IN         a page file: TTI, T42, VTX, VTP, EP1, TTX or a raw page dump\n"
     "  OUT        the file to write: NAME.t42 a packet stream, NAME.ep1 an EP1\n"
     "             file, any other name a TTI file\n",
     RunConvert},
    {"split", "STREAM FOLDER", "write every page of the packet stream STREAM as FOLDER/Pmpp.tti",
     "Read a packet stream (a T42 file, such as a recording of a service) and write\n"
     "each page number it holds as a TTI file of its own, with its subpages as a\n"
     "carousel. Where bytes were lost or came in, the packets are found again where\n"
     "they now lie. The names written go to standard output; a summary of the\n"
     "pages, subpages, packets read, packets skipped, rows with errors and bytes\n"
     "skipped to standard error, and how many subpages the stream gave no\n"
     "character-set region. The reading stops after 2097152 packets (84 MB) in a\n"
     "row that belong to no page.\n"
     "\n"
     "  STREAM     the packet stream: 42-byte packets\n"
     "  FOLDER     the folder for the TTI files, made when missing\n",
     RunSplit},
    {"url", "FILE [SUBPAGE]", "print the online-editor address of a subpage (from 0)",
     "Print the address of an online teletext editor that carries the subpage\n"
     "in the fragment of the address.\n"
     "\n"
     "  FILE       a page file of any supported format\n"
     "  SUBPAGE    the subpage, numbered from 0 in carousel order (default 0)\n",
     RunUrl},
    {"decode", "TEXT OUT", "write the page of the online-editor address TEXT as the TTI file OUT",
     "Take the page carried by an online-editor address and write it as a TTI file.\n"
     "\n"
     "  TEXT       the address, or a text that holds one\n"
     "  OUT        the TTI file to write\n",
     RunDecode},
    {"show",
     "FILE [SUBPAGE] [--level 1|1.5|2.5|3.5] [--reveal] [--plain] [--json] [--drcs FILE] [--global-drcs "
     "FILE] "
     "[--objects FILE] [--global-objects FILE]",
     "draw a subpage (from 0) in the terminal",
     "Draw a subpage in the terminal as the editor draws it: 24-bit colours,\n"
     "mosaics as sextant block characters, flashing text blinking, double-height\n"
     "rows as double-height lines and the header row filled with the local time.\n"
     "\n"
     "  FILE       a page file of any supported format\n"
     "  SUBPAGE    the subpage, numbered from 0 in carousel order (default 0)\n"
     "  --level L  the presentation level, 1, 1.5, 2.5 or 3.5 (default: the highest\n"
     "             that the carousel's enhancement packets use, as the editor opens it)\n"
     "  --reveal   show concealed text\n"
     "  --plain    the characters only, without colours\n"
     "  --json     every cell as decided, as JSON: character, colours, size,\n"
     "             flash, conceal, mosaic, transparency, font style, DRCS\n"
     "             character and whether its pixels were found\n"
     "  --drcs FILE  the page's own DRCS page, a page file of any format\n"
     "  --global-drcs FILE  the service's global DRCS page\n"
     "  --objects FILE  the public object page (POP) of the page's objects\n"
     "  --global-objects FILE  the global object page (GPOP)\n"
     "             (a page of a packet stream takes these from the stream: those\n"
     "             that its magazine organisation table names, or the pages that\n"
     "             say they are such pages; an option takes the place of one)\n",
     RunShow},
    {"render",
     "FILE OUT [SUBPAGE] [--scale N] [--level 1|1.5|2.5|3.5] [--drcs FILE] [--global-drcs FILE] "
     "[--objects FILE] [--global-objects FILE] [--reveal] [--all | --carousel]",
     "write a subpage (from 0) as the picture OUT, every subpage, or the carousel as an animation",
     "Write a subpage as a picture, drawn as the editor's window draws it, with\n"
     "its glyphs and colours: the header row filled with the local time, no\n"
     "cursor. A page that flashes is a still picture in the flash's on phase as\n"
     "PNG, and an animation of every phase of the flash as GIF or APNG.\n"
     "\n"
     "  FILE       a page file of any supported format\n"
     "  OUT        the picture to write: NAME.png, NAME.gif or NAME.apng, a regular\n"
     "             file or a new one (a pipe, a folder or a device is refused);\n"
     "             a %d in it (or %03d for three digits) writes every subpage,\n"
     "             each under its number from 0\n"
     "  SUBPAGE    the subpage, numbered from 0 in carousel order (default 0)\n"
     "  --all      every subpage, as OUT with its number before the extension\n"
     "             (page.png: page-0.png, page-1.png ...); the names written go\n"
     "             to standard output\n"
     "  --carousel the whole carousel as one animation that loops, as a receiver\n"
     "             shows it: each subpage for its cycle time (a cycle of cycled\n"
     "             mode taken for a second), in its flash phases; OUT.gif is a\n"
     "             GIF, OUT.png or OUT.apng an animated PNG\n"
     "  --scale N  cells of 12N x 20N pixels, N from 1 to 8 (default 1: the\n"
     "             page is 480 x 500 pixels)\n"
     "  --level L  the presentation level, 1, 1.5, 2.5 or 3.5 (default: the highest\n"
     "             that the carousel's enhancement packets use, as the editor opens it)\n"
     "  --reveal   show concealed text\n"
     "  --drcs FILE  the page's own DRCS page, a page file of any format\n"
     "  --global-drcs FILE  the service's global DRCS page\n"
     "  --objects FILE  the public object page (POP) of the page's objects\n"
     "  --global-objects FILE  the global object page (GPOP)\n"
     "             (a page of a packet stream takes these from the stream: those\n"
     "             that its magazine organisation table names, or the pages that\n"
     "             say they are such pages; an option takes the place of one)\n",
     RunRender},
    {"picture",
     "IN OUT [--dither | --threshold N] [--background] [--separated] [--into PAGE] [--area C,R,W,H]",
     "convert the picture IN (PNG, JPEG or GIF) into the mosaics of the page OUT",
     "Convert a picture into teletext mosaics, as the editor's File > Import picture\n"
     "does: scaled into the sextants of rows 1 to 24 (78 x 72, two across and three\n"
     "down a cell, the first cell of each row taking its first colour code) with its\n"
     "shape kept, its colours brought to those a row can show, with the mosaic\n"
     "colour codes and hold mosaics where each row's colours change. The new page,\n"
     "with a default header row, is written as a TTI file, or as a packet stream or\n"
     "an EP1 file by OUT's extension.\n"
     "Pictures of more than 8192 pixels across or down, or more than 16 million\n"
     "pixels, or files over 64 MB, are refused.\n"
     "\n"
     "  IN           the picture: a PNG, JPEG or GIF file (of a GIF its first frame)\n"
     "  OUT          the page file to write: NAME.t42, NAME.ep1 or a TTI file\n"
     "  --dither     error diffusion: what each sextant misses goes to its\n"
     "               neighbours, for shades and photographs (the default)\n"
     "  --threshold N  no diffusion: a sextant is lit when it lies at least N/255\n"
     "               of the way from its cell's background to its foreground\n"
     "               colour, N from 0 to 255 (128: the nearer colour)\n"
     "  --background rows may take a background colour of their own (New\n"
     "               background, Black background), not only black\n"
     "  --separated  separated mosaics\n"
     "  --into PAGE  put the picture into the first subpage of the page file PAGE\n"
     "               (which is not changed) instead of a new page\n"
     "  --area C,R,W,H  the cells the picture goes into: from column C (0-39) and\n"
     "               row R (1-24), W columns wide and H rows high (default\n"
     "               0,1,40,24); where the area ends before its row does, its\n"
     "               last cells put back the colours the rest of the row had\n",
     RunPicture},
    {"check", "FILE", "list what a receiver or an inserter would find wrong with the page file FILE",
     "List the problems that a receiver or an inserter would have with the page:\n"
     "what cannot be sent (page FF, subcodes that a header cannot hold or that\n"
     "two subpages share, a cycle time of 0), what receivers show otherwise than\n"
     "the editor (double height on rows 23 and 24 or in the header), and what is\n"
     "sent for nothing (text under a double-height row or in header columns 0-7,\n"
     "triplets that do nothing or that come after a termination marker, objects\n"
     "that are invoked without a definition). One line for each, on standard\n"
     "output:\n"
     "\n"
     "  P100 subpage 2, row 23, columns 0-39: error: double height on row 23: ...\n"
     "\n"
     "with the subpage numbered from 0, \"error\" or \"warning\", and a name for\n"
     "scripts in brackets at its end. Exit status 0 when nothing was found, 3 when\n"
     "something was.\n"
     "\n"
     "  FILE       a page file: TTI, T42, VTX, VTP, EP1, TTX or a raw page dump\n",
     RunCheck},
};

// Used in the usage texts and in the messages written here. The commands in tool_commands.cpp and
// split_command.cpp spell the same name out in their own messages, so a new name has to be changed
// there as well.
constexpr const char* kProgram = "wxmiv-tool";
// The command list's second column.
constexpr std::size_t kSummaryColumn = 26;

// The caller picks the stream: standard output when the list was asked for with --help, standard
// error when it follows a mistake. Scripts that read the result therefore never find this text in
// place of it.
void WriteUsage(std::ostream& stream) {
  stream << "usage: " << kProgram << " COMMAND ARGUMENTS\n"
         << "       " << kProgram << " --verbose COMMAND ARGUMENTS\n"
         << "       " << kProgram << " COMMAND --help\n"
         << "       " << kProgram << " --help | --version\n"
         << "\n"
         << "Runs the page library of the wxMIV teletext editor on page files.\n"
         << "\n"
         << "Commands:\n";
  // The commands are listed in the order of the table, so moving an entry there moves it in the
  // printed list too.
  for (const Command& command : kCommands) {
    const std::string call = std::string("  ") + command.name + " " + command.synopsis;
    stream << call;
    // At least two spaces must separate the call from its summary. "  dump FILE" has 11
    // characters, and 11 + 2 fits within 26, so 15 spaces follow it. A call of 25 characters or
    // more, such as that of show with its many options, puts its summary on the next line,
    // indented by 26.
    if (call.size() + 2 > kSummaryColumn) {
      stream << "\n" << std::string(kSummaryColumn, ' ');
    } else {
      // The sizes are unsigned, so this subtraction relies on the test above: the call has at most
      // 24 characters here. Without that limit a longer call would wrap round to a huge count of
      // spaces.
      stream << std::string(kSummaryColumn - call.size(), ' ');
    }
    stream << command.summary << "\n";
  }
  // These numbers are typed by hand and have to agree with kExitOk, kExitUsage and kExitFailed in
  // tool_commands.h. Status 3 belongs to check and has no constant beside those three.
  stream << "\n"
         << "  --verbose  the page library's diagnostic lines on standard error\n"
         << "\n"
         << "Exit status: 0 success, 1 usage error, 2 input not loaded or output not written,\n"
         << "3 problems found (check).\n";
}

// Shared by the help, which sends it to standard output, and by the usage error, which sends it to
// standard error, so both show the same synopsis.
void WriteCommandUsageLine(const Command& command, std::ostream& stream) {
  stream << "usage: " << kProgram << " " << command.name << " " << command.synopsis << "\n";
}

// The whole word has to match: "--help" and "-h" count, while "--help=x" or "-hx" are passed on
// like other arguments.
bool IsHelpOption(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Help wins over everything else in the arguments. "convert a.tti b.t42 --help" prints the help
// and writes no file, because the command's function is not called at all. The word is found in
// any position, even where an option would expect its value, so a file named "-h" has to be given
// as "./-h".
int RunCommand(const Command& command, const ToolArguments& args) {
  if (std::any_of(args.begin(), args.end(), IsHelpOption)) {
    WriteCommandUsageLine(command, std::cout);
    // The help text is printed as it stands, with nothing added at its end, so each entry in the
    // table has to finish with its own newline.
    std::cout << "\n" << command.help;
    return kExitOk;
  }
  const int status = command.run(args, std::cout, std::cerr);
  // Only a usage error gets these extra lines. The command may already have said what was wrong,
  // as url does for an extra argument, and this then follows its message. Other statuses,
  // including the 3 of check, pass through unchanged and without further text.
  if (status == kExitUsage) {
    WriteCommandUsageLine(command, std::cerr);
    std::cerr << "Try '" << kProgram << " " << command.name << " --help' for more information.\n";
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail and the command report it (exit 2).
  std::signal(SIGXFSZ, SIG_IGN);
  // --verbose may stand anywhere; without it the diagnostic lines cost nothing.
  std::vector<std::string> words(argv + 1, argv + argc);
  // std::remove moves the words to be kept to the front in their order and returns the new end; it
  // does not shorten the vector. From "show" "--verbose" "a.tti" come "show" "a.tti" and one
  // leftover element, with `verbose` pointing at that leftover. Several --verbose words are all
  // taken out in one pass.
  const auto verbose = std::remove(words.begin(), words.end(), std::string("--verbose"));
  // Has to be read before the erase below, which invalidates `verbose` and moves the end. If the
  // option was not given, std::remove returned the old end, so this is false and the erase removes
  // nothing.
  const bool diagnostics = verbose != words.end();
  words.erase(verbose, words.end());
  // Declared at this level rather than inside the branch because the diagnostics are handed its
  // address: it has to stay alive while the command runs further down.
  BufferedErrorStream errorStream;
  if (diagnostics) {
    SetDiagStream(&errorStream);
  } else {
    // The choice is made before any command is looked up, so it already holds when a page is
    // loaded.
    DiscardDiagnostics();
  }
  // Tested after --verbose has been taken out, so "wxmiv-tool --verbose" alone also ends here,
  // with the usage on standard error and status 1. The code below relies on there being at least
  // one word: front() and begin() + 1 need it.
  if (words.empty()) {
    WriteUsage(std::cerr);
    return kExitUsage;
  }
  const std::string first = words.front();
  // Covers help only as the first word. In "show --help" the first word is a command, and
  // RunCommand answers with that command's own text.
  if (IsHelpOption(first)) {
    WriteUsage(std::cout);
    return kExitOk;
  }
  if (first == "--version") {
    std::cout << kProgram << " " << kVersion << "\n" << kVersionNotice;
    return kExitOk;
  }
  for (const Command& command : kCommands) {
    // `first` is a std::string, so this compares the characters and not two pointers. The command
    // gets a fresh vector of the words after its name; when the name stands alone, that vector is
    // empty.
    if (first == command.name) return RunCommand(command, ToolArguments(words.begin() + 1, words.end()));
  }
  // rfind with position 0 can match only at the very start, which makes it a prefix test: "-x" is
  // called an unknown option, while "shw" and "a-b" are called unknown commands.
  std::cerr << kProgram << ": " << (first.rfind('-', 0) == 0 ? "unknown option '" : "unknown command '")
            << first << "'\n";
  WriteUsage(std::cerr);
  return kExitUsage;
}
