// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/attribute_keys.h"

#include "page/page_geometry.h"
#include "page/teletext_codes.h"

namespace {

// Ctrl with a letter arrives as the letter's place in the alphabet.
constexpr int CtrlLetter(char letter) { return letter - 'A' + 1; }

// The colour keys run red, green, ... white on F1-F7 and black on F8.
constexpr int ColourKey(int colour) { return colour == 0 ? KEY_F8 : KEY_F1 + colour - 1; }

}  // namespace

AttributeKey KeyForAttribute(int code) {
  if (IsAlphaColour(code)) return {ColourKey(code - kAlphaBlack), MOD_SHIFT};
  if (IsMosaicColour(code)) return {ColourKey(code - kMosaicBlack), MOD_CONTROL};
  switch (code) {
    case kFlash: return {CtrlLetter('H'), MOD_CONTROL};
    case kSteady: return {CtrlLetter('I'), MOD_CONTROL};
    case kEndBox: return {CtrlLetter('J'), MOD_CONTROL};
    case kStartBox: return {CtrlLetter('K'), MOD_CONTROL};
    case kNormalSize: return {CtrlLetter('L'), MOD_CONTROL};
    case kDoubleHeight: return {CtrlLetter('M'), MOD_CONTROL};
    case kDoubleWidth: return {CtrlLetter('N'), MOD_CONTROL | MOD_SHIFT};
    case kDoubleSize: return {CtrlLetter('O'), MOD_CONTROL | MOD_SHIFT};
    case kConceal: return {CtrlLetter('R'), MOD_CONTROL};
    case kContiguousMosaics: return {CtrlLetter('D'), MOD_CONTROL};
    case kSeparatedMosaics: return {CtrlLetter('T'), MOD_CONTROL};
    case kEscape: return {CtrlLetter('G'), MOD_CONTROL | MOD_SHIFT};
    case kBlackBackground: return {CtrlLetter('U'), MOD_CONTROL};
    case kNewBackground: return {CtrlLetter('B'), MOD_CONTROL};
    case kHoldMosaics: return {CtrlLetter('W'), MOD_CONTROL};
    // Ctrl-X alone is Cut.
    case kReleaseMosaics: return {CtrlLetter('X'), MOD_CONTROL | MOD_SHIFT};
    default: return {};
  }
}
