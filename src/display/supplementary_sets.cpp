// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/supplementary_sets.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "display/character_sets.h"

namespace {

// Turns 7-bit codes of the supplementary character sets into Unicode characters, and puts
// diacritical marks on base characters. The work is done by lookups in constant tables, so the
// functions keep no state and need no order of calls. The set chosen from a region and language is
// the one to pass on when a G2 code is looked up. A marked letter becomes a precomposed Unicode
// letter where the table has one; other printable ASCII bases get a slot in a range starting at
// kComposedBase, laid out as one block of kSetSize positions per mark.
constexpr int kSetSize = 0x60;  // codes 0x20-0x7F

// G2 column 4: the marks as spacing characters. The dot below has no
// spacing form in Unicode and takes the space's composition slot.
constexpr char32_t kDotBelowAlone = kComposedBase + (kDotBelow - 1) * kSetSize;
// The index is the mark's number, the same one that WithDiacritic takes and kCompositions stores:
// 1 is the grave, 2 the acute, 15 the caron. G2 codes 0x40-0x4F reach the table as code - 0x40, so
// the order serves both uses and can't be changed for one alone. Entry 0 is the space that code
// 0x40 shows; WithDiacritic returns before it could read that entry. Entry 9 is the one that isn't
// an ordinary Unicode character.
constexpr char32_t kSpacingMarks[kMarkCount + 1] = {
    U' ',      U'\u02CB',      U'\u00B4', U'\u02C6', U'\u02DC', U'\u00AF', U'\u02D8', U'\u02D9',
    U'\u00A8', kDotBelowAlone, U'\u02DA', U'\u00B8', U'\u005F', U'\u02DD', U'\u02DB', U'\u02C7',
};

// The Latin, Cyrillic and Greek sets share column 4, the spacing marks; their
// tables hold columns 2, 3, 5, 6 and 7. Unused positions are spaces.
constexpr int kWithoutMarks = kSetSize - 0x10;
// The first 32 entries are codes 0x20-0x3F and the other 48 are codes 0x50-0x7F, so the row labels
// jump from 0x38 to 0x50. FromSetWithMarks relies on that gap. An unused position has to stay in
// the table as a space, because leaving it out would shift the characters after it to the wrong
// codes.
constexpr char32_t kLatinG2[kWithoutMarks] = {
    U' ',      U'\u00A1', U'\u00A2', U'\u00A3', U'$',      U'\u00A5', U'#',      U'\u00A7',  // 0x20
    U'\u00A4', U'\u2018', U'\u201C', U'\u00AB', U'\u2190', U'\u2191', U'\u2192', U'\u2193',  // 0x28
    U'\u00B0', U'\u00B1', U'\u00B2', U'\u00B3', U'\u00D7', U'\u00B5', U'\u00B6', U'\u00B7',  // 0x30
    U'\u00F7', U'\u2019', U'\u201D', U'\u00BB', U'\u00BC', U'\u00BD', U'\u00BE', U'\u00BF',  // 0x38
    U'\u2015', U'\u00B9', U'\u00AE', U'\u00A9', U'\u2122', U'\u266A', U'\u20A0', U'\u2030',  // 0x50
    U'\u03B1', U' ',      U' ',      U' ',      U'\u215B', U'\u215C', U'\u215D', U'\u215E',  // 0x58
    U'\u2126', U'\u00C6', U'\u0110', U'\u00AA', U'\u0126', U' ',      U'\u0132', U'\u013F',  // 0x60
    U'\u0141', U'\u00D8', U'\u0152', U'\u00BA', U'\u00DE', U'\u0166', U'\u014A', U'\u0149',  // 0x68
    U'\u0138', U'\u00E6', U'\u0111', U'\u00F0', U'\u0127', U'\u0131', U'\u0133', U'\u0140',  // 0x70
    U'\u0142', U'\u00F8', U'\u0153', U'\u00DF', U'\u00FE', U'\u0167', U'\u014B', U'\u25A0',  // 0x78
};

// As Latin, without $ and the currency sign; Latin letters that have no
// Cyrillic look-alike fill columns 6 and 7.
constexpr char32_t kCyrillicG2[kWithoutMarks] = {
    U' ',      U'\u00A1', U'\u00A2', U'\u00A3', U' ',      U'\u00A5', U'#',      U'\u00A7',  // 0x20
    U' ',      U'\u2018', U'\u201C', U'\u00AB', U'\u2190', U'\u2191', U'\u2192', U'\u2193',  // 0x28
    U'\u00B0', U'\u00B1', U'\u00B2', U'\u00B3', U'\u00D7', U'\u00B5', U'\u00B6', U'\u00B7',  // 0x30
    U'\u00F7', U'\u2019', U'\u201D', U'\u00BB', U'\u00BC', U'\u00BD', U'\u00BE', U'\u00BF',  // 0x38
    U'\u2015', U'\u00B9', U'\u00AE', U'\u00A9', U'\u2122', U'\u266A', U'\u20A0', U'\u2030',  // 0x50
    U'\u03B1', U'\u0141', U'\u0142', U'\u00DF', U'\u215B', U'\u215C', U'\u215D', U'\u215E',  // 0x58
    U'D',      U'E',      U'F',      U'G',      U'I',      U'J',      U'K',      U'L',       // 0x60
    U'N',      U'Q',      U'R',      U'S',      U'U',      U'V',      U'W',      U'Z',       // 0x68
    U'd',      U'e',      U'f',      U'g',      U'i',      U'j',      U'k',      U'l',       // 0x70
    U'n',      U'q',      U'r',      U's',      U'u',      U'v',      U'w',      U'z',       // 0x78
};

// Latin letters that have no Greek look-alike, and the accented capitals
// that the Greek G0 set lacks.
constexpr char32_t kGreekG2[kWithoutMarks] = {
    U' ',      U'a',      U'b',      U'\u00A3', U'e',      U'h',      U'i',      U'\u00A7',  // 0x20
    U':',      U'\u2018', U'\u201C', U'k',      U'\u2190', U'\u2191', U'\u2192', U'\u2193',  // 0x28
    U'\u00B0', U'\u00B1', U'\u00B2', U'\u00B3', U'x',      U'm',      U'n',      U'p',       // 0x30
    U'\u00F7', U'\u2019', U'\u201D', U't',      U'\u00BC', U'\u00BD', U'\u00BE', U'x',       // 0x38
    U'?',      U'\u00B9', U'\u00AE', U'\u00A9', U'\u2122', U'\u266A', U'\u20A0', U'\u2030',  // 0x50
    U'\u03B1', U'\u038A', U'\u038E', U'\u038F', U'\u215B', U'\u215C', U'\u215D', U'\u215E',  // 0x58
    U'C',      U'D',      U'F',      U'G',      U'J',      U'L',      U'Q',      U'R',       // 0x60
    U'S',      U'U',      U'V',      U'W',      U'Y',      U'Z',      U'\u0386', U'\u0389',  // 0x68
    U'c',      U'd',      U'f',      U'g',      U'j',      U'l',      U'q',      U'r',       // 0x70
    U's',      U'u',      U'v',      U'w',      U'y',      U'z',      U'\u0388', U'\u25A0',  // 0x78
};

// Arabic-Indic digits at 0x30-0x39 and, around them, the final and medial
// letter forms that the Arabic G0 set of this program leaves out (this
// arrangement is the program's own, as that set's is); columns 4-7 are
// Latin with the French letters in the national positions.
constexpr char32_t kArabicG2[kSetSize] = {
    U' ',      U'\uFE8E', U'\uFE82', U'\uFE84', U'\uFE88', U'\uFE86', U'\uFE8A', U'\uFE8C',  // 0x20
    U'\uFE94', U'\uFEAA', U'\uFEAC', U'\uFEAE', U'\uFEB0', U'\uFECA', U'\uFECE', U'\uFEEA',  // 0x28
    U'\u0660', U'\u0661', U'\u0662', U'\u0663', U'\u0664', U'\u0665', U'\u0666', U'\u0667',  // 0x30
    U'\u0668', U'\u0669', U'\uFEEE', U'\uFEF0', U'\uFEF5', U'\uFEF7', U'\uFEF9', U'\uFEF8',  // 0x38
    U'\u00E0', U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',       // 0x40
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',       // 0x48
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',       // 0x50
    U'X',      U'Y',      U'Z',      U'\u00EB', U'\u00EA', U'\u00F9', U'\u00EE', U'\uFEF6',  // 0x58
    U'\u00E9', U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',       // 0x60
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',       // 0x68
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',       // 0x70
    U'x',      U'y',      U'z',      U'\u00E2', U'\u00F4', U'\u00FB', U'\u00E7', U' ',       // 0x78
};

// Smooth mosaics: columns 2 and 3 fill the part of the cell below a line
// between points of the sextant grid, columns 6 and 7 the part above the
// same lines. Line drawing in columns 4 and 5.
constexpr char32_t kG3[kSetSize] = {
    U'\U0001FB3C', U'\U0001FB3D', U'\U0001FB3E', U'\U0001FB3F',  // 0x20
    U'\U0001FB40', U'\u25E3',     U'\U0001FB41', U'\U0001FB42',  // 0x24
    U'\U0001FB43', U'\U0001FB44', U'\U0001FB45', U'\U0001FB46',  // 0x28
    U'\U0001FB68', U'\U0001FB69', U'\U0001FB70', U'\u2592',      // 0x2C
    U'\U0001FB47', U'\U0001FB48', U'\U0001FB49', U'\U0001FB4A',  // 0x30
    U'\U0001FB4B', U'\u25E2',     U'\U0001FB4C', U'\U0001FB4D',  // 0x34
    U'\U0001FB4E', U'\U0001FB4F', U'\U0001FB50', U'\U0001FB51',  // 0x38
    U'\U0001FB6A', U'\U0001FB6B', U'\U0001FB75', U'\u2588',      // 0x3C
    U'\u2537',     U'\u252F',     U'\u251D',     U'\u2525',      // 0x40
    U'\U0001FBA4', U'\U0001FBA5', U'\U0001FBA6', U'\U0001FBA7',  // 0x44
    U'\U0001FBA0', U'\U0001FBA1', U'\U0001FBA2', U'\U0001FBA3',  // 0x48
    U'\u253F',     U'\u2022',     U'\u25CF',     U'\u25CB',      // 0x4C
    U'\u2502',     U'\u2500',     U'\u250C',     U'\u2510',      // 0x50
    U'\u2514',     U'\u2518',     U'\u251C',     U'\u2524',      // 0x54
    U'\u252C',     U'\u2534',     U'\u253C',     U'\u2B62',      // 0x58
    U'\u2B60',     U'\u2B61',     U'\u2B63',     U' ',           // 0x5C
    U'\U0001FB52', U'\U0001FB53', U'\U0001FB54', U'\U0001FB55',  // 0x60
    U'\U0001FB56', U'\u25E5',     U'\U0001FB57', U'\U0001FB58',  // 0x64
    U'\U0001FB59', U'\U0001FB5A', U'\U0001FB5B', U'\U0001FB5C',  // 0x68
    U'\U0001FB6C', U'\U0001FB6D', U' ',          U' ',           // 0x6C
    U'\U0001FB5D', U'\U0001FB5E', U'\U0001FB5F', U'\U0001FB60',  // 0x70
    U'\U0001FB61', U'\u25E4',     U'\U0001FB62', U'\U0001FB63',  // 0x74
    U'\U0001FB64', U'\U0001FB65', U'\U0001FB66', U'\U0001FB67',  // 0x78
    U'\U0001FB6E', U'\U0001FB6F', U' ',          U' ',           // 0x7C
};

// Unicode's precomposed letters for the letters of the national sets, by
// base and mark, in the order of Unicode's canonical composition.
struct Composition {
  // The unmarked letter as a code point, and the first sort key. The entries run from Latin
  // through Greek to Cyrillic because their code points rise in that order.
  char32_t base;
  // The mark's number as an index into kSpacingMarks, and the second sort key among entries of the
  // same base.
  std::uint8_t mark;
  // The single character that stands for base and mark together. It takes no part in the ordering,
  // so a search key can leave it at 0.
  char32_t composed;
};
constexpr Composition kCompositions[] = {
    {0x0041, 1, 0x00C0},  {0x0041, 2, 0x00C1},  {0x0041, 3, 0x00C2},  {0x0041, 4, 0x00C3},
    {0x0041, 5, 0x0100},  {0x0041, 6, 0x0102},  {0x0041, 7, 0x0226},  {0x0041, 8, 0x00C4},
    {0x0041, 9, 0x1EA0},  {0x0041, 10, 0x00C5}, {0x0041, 14, 0x0104}, {0x0041, 15, 0x01CD},
    {0x0042, 7, 0x1E02},  {0x0042, 9, 0x1E04},  {0x0043, 2, 0x0106},  {0x0043, 3, 0x0108},
    {0x0043, 7, 0x010A},  {0x0043, 11, 0x00C7}, {0x0043, 15, 0x010C}, {0x0044, 7, 0x1E0A},
    {0x0044, 9, 0x1E0C},  {0x0044, 11, 0x1E10}, {0x0044, 15, 0x010E}, {0x0045, 1, 0x00C8},
    {0x0045, 2, 0x00C9},  {0x0045, 3, 0x00CA},  {0x0045, 4, 0x1EBC},  {0x0045, 5, 0x0112},
    {0x0045, 6, 0x0114},  {0x0045, 7, 0x0116},  {0x0045, 8, 0x00CB},  {0x0045, 9, 0x1EB8},
    {0x0045, 11, 0x0228}, {0x0045, 14, 0x0118}, {0x0045, 15, 0x011A}, {0x0046, 7, 0x1E1E},
    {0x0047, 2, 0x01F4},  {0x0047, 3, 0x011C},  {0x0047, 5, 0x1E20},  {0x0047, 6, 0x011E},
    {0x0047, 7, 0x0120},  {0x0047, 11, 0x0122}, {0x0047, 15, 0x01E6}, {0x0048, 3, 0x0124},
    {0x0048, 7, 0x1E22},  {0x0048, 8, 0x1E26},  {0x0048, 9, 0x1E24},  {0x0048, 11, 0x1E28},
    {0x0048, 15, 0x021E}, {0x0049, 1, 0x00CC},  {0x0049, 2, 0x00CD},  {0x0049, 3, 0x00CE},
    {0x0049, 4, 0x0128},  {0x0049, 5, 0x012A},  {0x0049, 6, 0x012C},  {0x0049, 7, 0x0130},
    {0x0049, 8, 0x00CF},  {0x0049, 9, 0x1ECA},  {0x0049, 14, 0x012E}, {0x0049, 15, 0x01CF},
    {0x004A, 3, 0x0134},  {0x004B, 2, 0x1E30},  {0x004B, 9, 0x1E32},  {0x004B, 11, 0x0136},
    {0x004B, 15, 0x01E8}, {0x004C, 2, 0x0139},  {0x004C, 9, 0x1E36},  {0x004C, 11, 0x013B},
    {0x004C, 15, 0x013D}, {0x004D, 2, 0x1E3E},  {0x004D, 7, 0x1E40},  {0x004D, 9, 0x1E42},
    {0x004E, 1, 0x01F8},  {0x004E, 2, 0x0143},  {0x004E, 4, 0x00D1},  {0x004E, 7, 0x1E44},
    {0x004E, 9, 0x1E46},  {0x004E, 11, 0x0145}, {0x004E, 15, 0x0147}, {0x004F, 1, 0x00D2},
    {0x004F, 2, 0x00D3},  {0x004F, 3, 0x00D4},  {0x004F, 4, 0x00D5},  {0x004F, 5, 0x014C},
    {0x004F, 6, 0x014E},  {0x004F, 7, 0x022E},  {0x004F, 8, 0x00D6},  {0x004F, 9, 0x1ECC},
    {0x004F, 13, 0x0150}, {0x004F, 14, 0x01EA}, {0x004F, 15, 0x01D1}, {0x0050, 2, 0x1E54},
    {0x0050, 7, 0x1E56},  {0x0052, 2, 0x0154},  {0x0052, 7, 0x1E58},  {0x0052, 9, 0x1E5A},
    {0x0052, 11, 0x0156}, {0x0052, 15, 0x0158}, {0x0053, 2, 0x015A},  {0x0053, 3, 0x015C},
    {0x0053, 7, 0x1E60},  {0x0053, 9, 0x1E62},  {0x0053, 11, 0x015E}, {0x0053, 15, 0x0160},
    {0x0054, 7, 0x1E6A},  {0x0054, 9, 0x1E6C},  {0x0054, 11, 0x0162}, {0x0054, 15, 0x0164},
    {0x0055, 1, 0x00D9},  {0x0055, 2, 0x00DA},  {0x0055, 3, 0x00DB},  {0x0055, 4, 0x0168},
    {0x0055, 5, 0x016A},  {0x0055, 6, 0x016C},  {0x0055, 8, 0x00DC},  {0x0055, 9, 0x1EE4},
    {0x0055, 10, 0x016E}, {0x0055, 13, 0x0170}, {0x0055, 14, 0x0172}, {0x0055, 15, 0x01D3},
    {0x0056, 4, 0x1E7C},  {0x0056, 9, 0x1E7E},  {0x0057, 1, 0x1E80},  {0x0057, 2, 0x1E82},
    {0x0057, 3, 0x0174},  {0x0057, 7, 0x1E86},  {0x0057, 8, 0x1E84},  {0x0057, 9, 0x1E88},
    {0x0058, 7, 0x1E8A},  {0x0058, 8, 0x1E8C},  {0x0059, 1, 0x1EF2},  {0x0059, 2, 0x00DD},
    {0x0059, 3, 0x0176},  {0x0059, 4, 0x1EF8},  {0x0059, 5, 0x0232},  {0x0059, 7, 0x1E8E},
    {0x0059, 8, 0x0178},  {0x0059, 9, 0x1EF4},  {0x005A, 2, 0x0179},  {0x005A, 3, 0x1E90},
    {0x005A, 7, 0x017B},  {0x005A, 9, 0x1E92},  {0x005A, 15, 0x017D}, {0x0061, 1, 0x00E0},
    {0x0061, 2, 0x00E1},  {0x0061, 3, 0x00E2},  {0x0061, 4, 0x00E3},  {0x0061, 5, 0x0101},
    {0x0061, 6, 0x0103},  {0x0061, 7, 0x0227},  {0x0061, 8, 0x00E4},  {0x0061, 9, 0x1EA1},
    {0x0061, 10, 0x00E5}, {0x0061, 14, 0x0105}, {0x0061, 15, 0x01CE}, {0x0062, 7, 0x1E03},
    {0x0062, 9, 0x1E05},  {0x0063, 2, 0x0107},  {0x0063, 3, 0x0109},  {0x0063, 7, 0x010B},
    {0x0063, 11, 0x00E7}, {0x0063, 15, 0x010D}, {0x0064, 7, 0x1E0B},  {0x0064, 9, 0x1E0D},
    {0x0064, 11, 0x1E11}, {0x0064, 15, 0x010F}, {0x0065, 1, 0x00E8},  {0x0065, 2, 0x00E9},
    {0x0065, 3, 0x00EA},  {0x0065, 4, 0x1EBD},  {0x0065, 5, 0x0113},  {0x0065, 6, 0x0115},
    {0x0065, 7, 0x0117},  {0x0065, 8, 0x00EB},  {0x0065, 9, 0x1EB9},  {0x0065, 11, 0x0229},
    {0x0065, 14, 0x0119}, {0x0065, 15, 0x011B}, {0x0066, 7, 0x1E1F},  {0x0067, 2, 0x01F5},
    {0x0067, 3, 0x011D},  {0x0067, 5, 0x1E21},  {0x0067, 6, 0x011F},  {0x0067, 7, 0x0121},
    {0x0067, 11, 0x0123}, {0x0067, 15, 0x01E7}, {0x0068, 3, 0x0125},  {0x0068, 7, 0x1E23},
    {0x0068, 8, 0x1E27},  {0x0068, 9, 0x1E25},  {0x0068, 11, 0x1E29}, {0x0068, 15, 0x021F},
    {0x0069, 1, 0x00EC},  {0x0069, 2, 0x00ED},  {0x0069, 3, 0x00EE},  {0x0069, 4, 0x0129},
    {0x0069, 5, 0x012B},  {0x0069, 6, 0x012D},  {0x0069, 8, 0x00EF},  {0x0069, 9, 0x1ECB},
    {0x0069, 14, 0x012F}, {0x0069, 15, 0x01D0}, {0x006A, 3, 0x0135},  {0x006A, 15, 0x01F0},
    {0x006B, 2, 0x1E31},  {0x006B, 9, 0x1E33},  {0x006B, 11, 0x0137}, {0x006B, 15, 0x01E9},
    {0x006C, 2, 0x013A},  {0x006C, 9, 0x1E37},  {0x006C, 11, 0x013C}, {0x006C, 15, 0x013E},
    {0x006D, 2, 0x1E3F},  {0x006D, 7, 0x1E41},  {0x006D, 9, 0x1E43},  {0x006E, 1, 0x01F9},
    {0x006E, 2, 0x0144},  {0x006E, 4, 0x00F1},  {0x006E, 7, 0x1E45},  {0x006E, 9, 0x1E47},
    {0x006E, 11, 0x0146}, {0x006E, 15, 0x0148}, {0x006F, 1, 0x00F2},  {0x006F, 2, 0x00F3},
    {0x006F, 3, 0x00F4},  {0x006F, 4, 0x00F5},  {0x006F, 5, 0x014D},  {0x006F, 6, 0x014F},
    {0x006F, 7, 0x022F},  {0x006F, 8, 0x00F6},  {0x006F, 9, 0x1ECD},  {0x006F, 13, 0x0151},
    {0x006F, 14, 0x01EB}, {0x006F, 15, 0x01D2}, {0x0070, 2, 0x1E55},  {0x0070, 7, 0x1E57},
    {0x0072, 2, 0x0155},  {0x0072, 7, 0x1E59},  {0x0072, 9, 0x1E5B},  {0x0072, 11, 0x0157},
    {0x0072, 15, 0x0159}, {0x0073, 2, 0x015B},  {0x0073, 3, 0x015D},  {0x0073, 7, 0x1E61},
    {0x0073, 9, 0x1E63},  {0x0073, 11, 0x015F}, {0x0073, 15, 0x0161}, {0x0074, 7, 0x1E6B},
    {0x0074, 8, 0x1E97},  {0x0074, 9, 0x1E6D},  {0x0074, 11, 0x0163}, {0x0074, 15, 0x0165},
    {0x0075, 1, 0x00F9},  {0x0075, 2, 0x00FA},  {0x0075, 3, 0x00FB},  {0x0075, 4, 0x0169},
    {0x0075, 5, 0x016B},  {0x0075, 6, 0x016D},  {0x0075, 8, 0x00FC},  {0x0075, 9, 0x1EE5},
    {0x0075, 10, 0x016F}, {0x0075, 13, 0x0171}, {0x0075, 14, 0x0173}, {0x0075, 15, 0x01D4},
    {0x0076, 4, 0x1E7D},  {0x0076, 9, 0x1E7F},  {0x0077, 1, 0x1E81},  {0x0077, 2, 0x1E83},
    {0x0077, 3, 0x0175},  {0x0077, 7, 0x1E87},  {0x0077, 8, 0x1E85},  {0x0077, 9, 0x1E89},
    {0x0077, 10, 0x1E98}, {0x0078, 7, 0x1E8B},  {0x0078, 8, 0x1E8D},  {0x0079, 1, 0x1EF3},
    {0x0079, 2, 0x00FD},  {0x0079, 3, 0x0177},  {0x0079, 4, 0x1EF9},  {0x0079, 5, 0x0233},
    {0x0079, 7, 0x1E8F},  {0x0079, 8, 0x00FF},  {0x0079, 9, 0x1EF5},  {0x0079, 10, 0x1E99},
    {0x007A, 2, 0x017A},  {0x007A, 3, 0x1E91},  {0x007A, 7, 0x017C},  {0x007A, 9, 0x1E93},
    {0x007A, 15, 0x017E}, {0x0391, 1, 0x1FBA},  {0x0391, 2, 0x0386},  {0x0391, 5, 0x1FB9},
    {0x0391, 6, 0x1FB8},  {0x0395, 1, 0x1FC8},  {0x0395, 2, 0x0388},  {0x0397, 1, 0x1FCA},
    {0x0397, 2, 0x0389},  {0x0399, 1, 0x1FDA},  {0x0399, 2, 0x038A},  {0x0399, 5, 0x1FD9},
    {0x0399, 6, 0x1FD8},  {0x0399, 8, 0x03AA},  {0x039F, 1, 0x1FF8},  {0x039F, 2, 0x038C},
    {0x03A5, 1, 0x1FEA},  {0x03A5, 2, 0x038E},  {0x03A5, 5, 0x1FE9},  {0x03A5, 6, 0x1FE8},
    {0x03A5, 8, 0x03AB},  {0x03A9, 1, 0x1FFA},  {0x03A9, 2, 0x038F},  {0x03B1, 1, 0x1F70},
    {0x03B1, 2, 0x03AC},  {0x03B1, 5, 0x1FB1},  {0x03B1, 6, 0x1FB0},  {0x03B5, 1, 0x1F72},
    {0x03B5, 2, 0x03AD},  {0x03B7, 1, 0x1F74},  {0x03B7, 2, 0x03AE},  {0x03B9, 1, 0x1F76},
    {0x03B9, 2, 0x03AF},  {0x03B9, 5, 0x1FD1},  {0x03B9, 6, 0x1FD0},  {0x03B9, 8, 0x03CA},
    {0x03BF, 1, 0x1F78},  {0x03BF, 2, 0x03CC},  {0x03C5, 1, 0x1F7A},  {0x03C5, 2, 0x03CD},
    {0x03C5, 5, 0x1FE1},  {0x03C5, 6, 0x1FE0},  {0x03C5, 8, 0x03CB},  {0x03C9, 1, 0x1F7C},
    {0x03C9, 2, 0x03CE},  {0x0406, 8, 0x0407},  {0x0410, 6, 0x04D0},  {0x0410, 8, 0x04D2},
    {0x0413, 2, 0x0403},  {0x0415, 1, 0x0400},  {0x0415, 6, 0x04D6},  {0x0415, 8, 0x0401},
    {0x0416, 6, 0x04C1},  {0x0416, 8, 0x04DC},  {0x0417, 8, 0x04DE},  {0x0418, 1, 0x040D},
    {0x0418, 5, 0x04E2},  {0x0418, 6, 0x0419},  {0x0418, 8, 0x04E4},  {0x041A, 2, 0x040C},
    {0x041E, 8, 0x04E6},  {0x0423, 5, 0x04EE},  {0x0423, 6, 0x040E},  {0x0423, 8, 0x04F0},
    {0x0423, 13, 0x04F2}, {0x0427, 8, 0x04F4},  {0x042B, 8, 0x04F8},  {0x042D, 8, 0x04EC},
    {0x0430, 6, 0x04D1},  {0x0430, 8, 0x04D3},  {0x0433, 2, 0x0453},  {0x0435, 1, 0x0450},
    {0x0435, 6, 0x04D7},  {0x0435, 8, 0x0451},  {0x0436, 6, 0x04C2},  {0x0436, 8, 0x04DD},
    {0x0437, 8, 0x04DF},  {0x0438, 1, 0x045D},  {0x0438, 5, 0x04E3},  {0x0438, 6, 0x0439},
    {0x0438, 8, 0x04E5},  {0x043A, 2, 0x045C},  {0x043E, 8, 0x04E7},  {0x0443, 5, 0x04EF},
    {0x0443, 6, 0x045E},  {0x0443, 8, 0x04F1},  {0x0443, 13, 0x04F3}, {0x0447, 8, 0x04F5},
    {0x044D, 8, 0x04ED},  {0x0456, 8, 0x0457},
};

// Looks up a code in a set that shares the spacing marks. The code must already lie in 0x20-0x7F,
// since nothing here checks it. Taking the table by reference to its exact size makes the compiler
// refuse kArabicG2, which has its own column 4 and needs a different index.
char32_t FromSetWithMarks(const char32_t (&table)[kWithoutMarks], int code) {
  // Column 4 is answered before the table is touched, as the table has no room for it: code 0x41
  // gives entry 1, the spacing grave.
  if (code >= 0x40 && code < 0x50) return kSpacingMarks[code - 0x40];
  // Codes above column 4 move down by another 0x10 to close the gap. Code 0x3F is entry 31 and
  // code 0x50 is entry 32, right after it; in the Latin set code 0x61 is entry 49, U+00C6, and
  // code 0x7F is the last entry, 79.
  return table[code < 0x40 ? code - 0x20 : code - 0x30];
}

// The order of kCompositions, for the binary search. It compares the base first and the mark only
// between equal bases, so base 0x41 with mark 15 comes before base 0x42 with mark 7. The table's
// sorting and this function have to change together.
bool ComesBefore(const Composition& entry, const Composition& key) {
  return entry.base < key.base || (entry.base == key.base && entry.mark < key.mark);
}

}  // namespace

// Gives the character at a code of the chosen G2 set. Three sets go through FromSetWithMarks;
// Arabic has a full table of its own, so code 0x41 is the letter A there and the spacing grave in
// the others.
char32_t G2Character(G2Set set, int code) {
  // Only the low seven bits count, so 0xC1 reads as 0x41. The mask also brings a negative value
  // into 0-0x7F, which keeps the table indices below their upper bound.
  code &= 0x7F;
  // Control codes have no glyph in these sets. Returning here also keeps the subtraction of 0x20
  // below from giving a negative index.
  if (code < 0x20) return U' ';
  switch (set) {
    case G2Set::Latin: return FromSetWithMarks(kLatinG2, code);
    case G2Set::Cyrillic: return FromSetWithMarks(kCyrillicG2, code);
    case G2Set::Greek: return FromSetWithMarks(kGreekG2, code);
    case G2Set::Arabic: return kArabicG2[code - 0x20];
  }
  // Reached only by a set value that has no case above; it then shows as a space.
  return U' ';
}

// Gives the smooth mosaic or line drawing character at a code, from one table for all regions. The
// code is cut to seven bits, and control codes give a space like the unused positions do. Code
// 0x25 is entry 5, the lower left triangle U+25E3, and code 0x5F is one of the unused positions.
char32_t G3Character(int code) {
  code &= 0x7F;
  return code < 0x20 ? U' ' : kG3[code - 0x20];
}

// Puts a mark on a base character and returns one code point, trying the spacing form, the
// precomposed letter and the composition slot in that order. A base that fits none of them comes
// back without its mark.
char32_t WithDiacritic(char32_t base, int mark) {
  // Mark 0 stands for no mark. The range check must come first, because the number is used below
  // as an index into kSpacingMarks and is narrowed to eight bits for the search key.
  if (mark < 1 || mark > kMarkCount) return base;
  // A mark on a space is the mark standing alone, the same character as in column 4 of the G2
  // sets. For the dot below that is offset 0 of its block of slots.
  if (base == U' ') return kSpacingMarks[mark];
  const Composition key{base, static_cast<std::uint8_t>(mark), 0};
  const Composition* end = std::end(kCompositions);
  // Finds the first entry that isn't before the key, which is the wanted pair or the place where
  // it would stand.
  const Composition* found = std::lower_bound(std::begin(kCompositions), end, key, ComesBefore);
  // The end test must come first, since a base above the last one in the table leads to the end,
  // where there is no entry to read. The base and mark must then match exactly: Q with mark 2
  // lands on the entry for R with mark 2, which has to be refused.
  if (found != end && found->base == base && found->mark == mark) return found->composed;
  // Slots exist for the printable ASCII characters 0x21-0x7E alone. Q with mark 2 gets
  // kComposedBase + 96 + 49, or offset 145, and small i with mark 7 gets 576 + 73, or offset 649.
  // Whatever draws the text must have glyphs in the same layout, so kSetSize and the numbering of
  // the marks are part of that agreement.
  if (base > U' ' && base < 0x7F)
    return kComposedBase + static_cast<char32_t>((mark - 1) * kSetSize) + (base - U' ');
  // Other letters, such as a Cyrillic one with a mark it has no entry for, stay readable without
  // the mark.
  return base;
}

// Chooses the G2 set that goes with a region and language, mostly by asking which character table
// the pair selects, so that the two sets of a page agree in script.
G2Set G2SetForRegion(int region, int language) {
  // These two regions take the Arabic set whatever the language is. The test stands before the
  // switch because the language's own table would otherwise decide, and a language with a Latin
  // table would get the Latin set.
  if (region == 8 || region == 10) return G2Set::Arabic;
  switch (SelectCharacterTable(region, language)) {
    case CharacterTable::RussianBulgarian:
    case CharacterTable::Ukrainian: return G2Set::Cyrillic;
    case CharacterTable::Greek: return G2Set::Greek;
    case CharacterTable::Arabic:
    // Hebrew has no G2 table of its own here and shares the Arabic one.
    case CharacterTable::Hebrew: return G2Set::Arabic;
    // A character table not named above gets the Latin set, and so would one added later, without
    // a warning, until it has a case here.
    default: return G2Set::Latin;
  }
}
