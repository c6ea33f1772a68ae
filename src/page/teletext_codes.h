// SPDX-License-Identifier: GPL-3.0-or-later
// The codes of teletext pages: the spacing attributes among a row's cell
// codes, the mosaic patterns and their sextants, and the modes and data bits
// of the enhancement triplets (X/26).
#pragma once

// Spacing attributes, cell codes 0x00-0x1F. The cell of one shows a space
// (or the held mosaic); the attribute acts from that cell or the next.
constexpr char kAlphaBlack = 0x00;  // alphanumeric colours: kAlphaBlack + colour 0-7
constexpr char kAlphaRed = 0x01;
constexpr char kAlphaGreen = 0x02;
constexpr char kAlphaYellow = 0x03;
constexpr char kAlphaBlue = 0x04;
constexpr char kAlphaMagenta = 0x05;
constexpr char kAlphaCyan = 0x06;
constexpr char kAlphaWhite = 0x07;
constexpr char kFlash = 0x08;
constexpr char kSteady = 0x09;
constexpr char kEndBox = 0x0A;
constexpr char kStartBox = 0x0B;
constexpr char kNormalSize = 0x0C;
constexpr char kDoubleHeight = 0x0D;
constexpr char kDoubleWidth = 0x0E;
constexpr char kDoubleSize = 0x0F;
constexpr char kMosaicBlack = 0x10;  // mosaic colours: kMosaicBlack + colour 0-7
constexpr char kMosaicRed = 0x11;
constexpr char kMosaicGreen = 0x12;
constexpr char kMosaicYellow = 0x13;
constexpr char kMosaicBlue = 0x14;
constexpr char kMosaicMagenta = 0x15;
constexpr char kMosaicCyan = 0x16;
constexpr char kMosaicWhite = 0x17;
constexpr char kConceal = 0x18;
constexpr char kContiguousMosaics = 0x19;
constexpr char kSeparatedMosaics = 0x1A;
constexpr char kEscape = 0x1B;  // ESC: to the second G0 set and back (Level 2.5)
constexpr char kBlackBackground = 0x1C;
constexpr char kNewBackground = 0x1D;
constexpr char kHoldMosaics = 0x1E;
constexpr char kReleaseMosaics = 0x1F;

constexpr bool IsSpacingAttribute(int code) { return code >= 0x00 && code <= 0x1F; }
constexpr bool IsAlphaColour(int code) { return code >= kAlphaBlack && code <= kAlphaWhite; }
constexpr bool IsMosaicColour(int code) { return code >= kMosaicBlack && code <= kMosaicWhite; }

// In mosaic mode the codes with bit 0x20 set (0x20-0x3F and 0x60-0x7F) are
// sextant patterns; the capitals 0x40-0x5F between them blast through as
// characters.
constexpr bool IsMosaicPattern(int code) { return code >= 0x20 && code <= 0x7F && (code & 0x20) != 0; }
constexpr bool IsBlastThroughCapital(int code) { return code >= 0x40 && code <= 0x5F; }

// The pattern bit of each sextant, numbered x + 2y from the top left (two
// across, three down).
constexpr int kSextants = 6;
constexpr int kSextantBits[kSextants] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x40};

// Modes of the triplets that address a row (addresses 40-63).
constexpr int kFullScreenColour = 0x00;
constexpr int kFullRowColour = 0x01;
constexpr int kSetActivePosition = 0x04;
constexpr int kAddressDisplayRow0 = 0x07;
constexpr int kOriginModifier = 0x10;
constexpr int kDrcsMode = 0x18;
constexpr int kActiveObjectInvocation = 0x11;
constexpr int kAdaptiveObjectInvocation = 0x12;
constexpr int kPassiveObjectInvocation = 0x13;
constexpr int kActiveObjectDefinition = 0x15;
constexpr int kAdaptiveObjectDefinition = 0x16;
constexpr int kPassiveObjectDefinition = 0x17;
constexpr int kTerminationMarker = 0x1F;
// A reserved mode, which asks for nothing: what a triplet stands for that a
// packet cut short does not hold in full.
constexpr int kReservedRowMode = 0x02;

constexpr bool IsObjectInvocation(int mode) {
  return mode >= kActiveObjectInvocation && mode <= kPassiveObjectInvocation;
}
constexpr bool IsObjectDefinition(int mode) {
  return mode >= kActiveObjectDefinition && mode <= kPassiveObjectDefinition;
}

// Modes of the triplets that address a column (addresses 0-39).
constexpr int kForegroundColour = 0x00;
constexpr int kG1Character = 0x01;  // a block mosaic, or a capital for 0x40-0x5F
constexpr int kG3CharacterLevel15 = 0x02;
constexpr int kBackgroundColour = 0x03;
constexpr int kAdditionalFlashFunctions = 0x07;
constexpr int kModifiedCharacterSets = 0x08;  // another G0 and G2 set for the characters after it
constexpr int kG0Character = 0x09;
constexpr int kG3CharacterLevel25 = 0x0B;
constexpr int kDisplayAttributes = 0x0C;
constexpr int kDrcsCharacter = 0x0D;
constexpr int kFontStyle = 0x0E;  // Level 3.5: proportional, bold, italic
constexpr int kG2Character = 0x0F;
// A G0 character without diacritical mark; 0x11-0x1F with mark 1 to 15.
constexpr int kG0WithoutDiacritic = 0x10;
constexpr int G0WithDiacritic(int mark) { return kG0WithoutDiacritic + mark; }

// Data bits of the display attributes triplet.
constexpr int kDoubleHeightBit = 0x01;
constexpr int kBoxingBit = 0x02;  // boxed on newsflash and subtitle pages
constexpr int kConcealBit = 0x04;
constexpr int kInvertBit = 0x10;
constexpr int kUnderlineBit = 0x20;  // separated, for mosaics
constexpr int kDoubleWidthBit = 0x40;

// Data bits of the font style triplet; bits 4-6 count the rows below that
// take the style too.
constexpr int kProportionalBit = 0x01;
constexpr int kBoldBit = 0x02;
constexpr int kItalicBit = 0x04;

// Data bits of the DRCS character triplet: bit 6 the page's own DRCS set
// (1) or the global one (0), bits 0-5 the character, 0-47.
constexpr int kNormalDrcsBit = 0x40;

// Control bits of a page's status word, as page files hold it, that the
// display reads: on newsflash (C5) and subtitle (C6) pages receivers show
// the picture around the boxed text.
constexpr unsigned int kNewsflashBit = 0x0001;
constexpr unsigned int kSubtitleBit = 0x0002;
