// SPDX-License-Identifier: GPL-3.0-or-later
//
// The cost model. Colours are compared in the picture's own sRGB values
// (0-1 a component), by a squared distance that weighs green above red above
// blue as the eye does. A row is chosen by dynamic programming over its
// cells: a state is what the row's attribute machine holds after a cell (the
// foreground and background colour, whether hold is on, and the mosaic that
// hold would repeat), and every cell either shows a mosaic in the state's two
// colours or holds a code that changes the state and shows the held mosaic,
// or the background, itself. A cell's cost is the error of what it shows
// against the picture's sextants there:
//
// - with threshold, the pattern that the threshold lights in those colours;
// - with error diffusion, a free cell's pattern is left to the diffusion, so
//   its cost is how well a mix of the two colours gives the cell's average,
//   the mix of six sextants with some lit, and, at half the weight, the
//   error of the sextants so lit that suit it best; a cell whose mosaic a
//   following code holds takes a fixed pattern, judged the same way by the
//   mix of its lit sextants and by its own.
//
// Every code also costs a little, so that of equal pictures the one with
// fewer codes wins. The area's last cells pay for the codes that put back
// what the rest of the row had in force. Each row's choice is then drawn:
// the fixed patterns as chosen, the free cells by Floyd-Steinberg error
// diffusion between their two colours, carrying the error into the next row.
#include "editor/picture_mosaics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "page/teletext_codes.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"
#include "page/undo_log.h"

namespace {

struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
  Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b}; }
  Colour operator-(const Colour& o) const { return {r - o.r, g - o.g, b - o.b}; }
  Colour operator*(float k) const { return {r * k, g * k, b * k}; }
};

// Colours as the eye compares them (CIE L*a*b*), so that a blue sky stays
// blue rather than becoming a grey of the same brightness.
struct Lab {
  float l = 0;
  float a = 0;
  float b = 0;
};

float LabCurve(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

float Linear(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Of a colour of sRGB values; beyond black and white counts as those.
Lab LabOf(const Colour& c) {
  const float r = Linear(c.r);
  const float g = Linear(c.g);
  const float b = Linear(c.b);
  const float x = LabCurve((0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.9505f);
  const float y = LabCurve(0.2126f * r + 0.7152f * g + 0.0722f * b);
  const float z = LabCurve((0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.0890f);
  return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

float Distance(const Lab& p, const Lab& q) {
  const float dl = p.l - q.l;
  const float da = p.a - q.a;
  const float db = p.b - q.b;
  return dl * dl + da * da + db * db;
}

// How far `c` lies along the way from `from` to `to` (0 at `from`, 1 at
// `to`), in linear light weighted by each component's share of brightness.
float Along(const Colour& c, const Colour& from, const Colour& to) {
  const Colour way = to - from;
  const Colour off = c - from;
  const float length = 0.2126f * way.r * way.r + 0.7152f * way.g * way.g + 0.0722f * way.b * way.b;
  if (length <= 0) return 0;
  return (0.2126f * off.r * way.r + 0.7152f * off.g * way.g + 0.0722f * off.b * way.b) / length;
}

constexpr int kColours = 8;
// The eight colours at full intensity, in linear light as in the picture's values.
Colour PaletteColour(int colour) {
  return {static_cast<float>(colour & 1), static_cast<float>((colour >> 1) & 1),
          static_cast<float>((colour >> 2) & 1)};
}

// How much more vivid the picture's colours are made.
constexpr float kVividness = 1.6f;
// A sextant of the font's 12 x 20 cells is 6 pixels wide and 20/3 high.
constexpr float kSextantAspect = 0.9f;
// A lit separated sextant shows its colour over about half of its place,
// the background around it.
constexpr float kSeparatedInk = 0.5f;
// The weight of each sextant's own error in a free cell's cost.
constexpr float kDetailWeight = 0.5f;
// What a free cell gains over a fixed pattern that shows it as well.
constexpr float kFreeGain = 0.5f;
// What a code costs beside what its cell shows (in squared L*a*b* units).
constexpr float kCodeCost = 1.0f;
// Error diffusion is kept from running away where the colours cannot follow.
constexpr float kDiffusedMin = -0.25f;
constexpr float kDiffusedMax = 1.25f;

constexpr float kInfinite = std::numeric_limits<float>::infinity();

// The code of the mosaic of sextant bits `bits` (bit i: sextant i).
char PatternCode(int bits) { return static_cast<char>(0x20 | (bits & 0x1F) | ((bits & 0x20) << 1)); }
int PatternBits(int code) { return (code & 0x1F) | ((code & 0x40) >> 1); }

// ---------------------------------------------------------------- targets

// The picture's colour in every sextant of the area, row by row.
struct SextantGrid {
  int width = 0;
  int height = 0;
  std::vector<Colour> values;
  // Whether the picture covers the sextant (see SpansOf): the margins around
  // it take no diffused error, which would only scatter dots there.
  std::vector<bool> inside;
  Colour& At(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
  bool Inside(int x, int y) const { return inside[static_cast<std::size_t>(y) * width + x]; }
};

// The source pixels that a sextant's extent covers along one axis, with the
// share of each.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Span> SpansOf(int sextants, float offset, float drawn, int pixels) {
  std::vector<Span> spans(static_cast<std::size_t>(sextants));
  const float scale = static_cast<float>(pixels) / drawn;
  for (int s = 0; s < sextants; ++s) {
    const float from = std::max((static_cast<float>(s) - offset) * scale, 0.0f);
    const float to = std::min((static_cast<float>(s) + 1 - offset) * scale, static_cast<float>(pixels));
    // A sextant at the picture's edge that it covers less than half of is
    // outside it; one it covers more of is all picture, so that the edge
    // stays sharp rather than dimmed.
    if ((to - from) / scale < 0.5f) continue;
    Span& span = spans[static_cast<std::size_t>(s)];
    span.first = static_cast<int>(std::floor(from));
    const int last = std::min(static_cast<int>(std::ceil(to)), pixels);
    for (int p = span.first; p < last; ++p) {
      const float covered = std::min(to, static_cast<float>(p + 1)) - std::max(from, static_cast<float>(p));
      span.weights.push_back(std::max(covered, 0.0f) / (to - from));
    }
  }
  return spans;
}

// The picture fitted into the grid (FitPicture), each sextant the average
// of the pixels it covers.
void SamplePicture(const PicturePixels& picture, SextantGrid& grid) {
  grid.values.assign(static_cast<std::size_t>(grid.width) * grid.height, Colour{});
  const PictureFit fit = FitPicture(picture.width, picture.height, grid.width / 2, grid.height / 3);
  const std::vector<Span> columns = SpansOf(grid.width, fit.left, fit.width, picture.width);
  const std::vector<Span> rows = SpansOf(grid.height, fit.top, fit.height, picture.height);
  grid.inside.assign(grid.values.size(), false);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      grid.inside[static_cast<std::size_t>(y) * grid.width + x] =
          !rows[static_cast<std::size_t>(y)].weights.empty() &&
          !columns[static_cast<std::size_t>(x)].weights.empty();
    }
  }
  float level[256];
  for (int i = 0; i < 256; ++i) level[i] = static_cast<float>(i) / 255.0f;
  for (int y = 0; y < grid.height; ++y) {
    const Span& rowSpan = rows[static_cast<std::size_t>(y)];
    for (std::size_t i = 0; i < rowSpan.weights.size(); ++i) {
      const std::uint32_t* line =
          picture.pixels + static_cast<std::size_t>(rowSpan.first + static_cast<int>(i)) *
                               static_cast<std::size_t>(picture.width);
      const float wy = rowSpan.weights[i];
      for (int x = 0; x < grid.width; ++x) {
        const Span& columnSpan = columns[static_cast<std::size_t>(x)];
        Colour sum;
        for (std::size_t j = 0; j < columnSpan.weights.size(); ++j) {
          const std::uint32_t p = line[columnSpan.first + static_cast<int>(j)];
          const float w = columnSpan.weights[j];
          sum.r += w * level[(p >> 16) & 0xFF];
          sum.g += w * level[(p >> 8) & 0xFF];
          sum.b += w * level[p & 0xFF];
        }
        grid.At(x, y) = grid.At(x, y) + sum * wy;
      }
    }
  }
  // Eight colours at full strength show a picture's hues better when its
  // colours are made more vivid first: a pale blue becomes a mix of blue
  // rather than a grey of its brightness.
  for (Colour& c : grid.values) {
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const auto vivid = [luma](float v) { return std::clamp(luma + kVividness * (v - luma), 0.0f, 1.0f); };
    c = {vivid(c.r), vivid(c.g), vivid(c.b)};
  }
}

// Threshold N takes each sextant to the nearer of its two colours once the
// levels are moved so that N is the middle: below it all is darker, above it
// lighter, so that a lower threshold lights more.
void MoveLevels(SextantGrid& grid, int threshold) {
  const float middle = std::clamp(static_cast<float>(threshold), 1.0f, 254.0f) / 255.0f;
  const auto moved = [middle](float v) {
    return v < middle ? 0.5f * v / middle : 0.5f + 0.5f * (v - middle) / (1 - middle);
  };
  for (Colour& c : grid.values) c = {moved(c.r), moved(c.g), moved(c.b)};
}

// ------------------------------------------------------------- row states

// What a row's attribute machine holds before a column, as the display
// decides it at Level 1.
struct RowState {
  bool graphics = false;
  int foreground = 7;
  int background = 0;
  bool hold = false;
  int held = 0;  // sextant bits
  bool separated = false;
  bool doubleHeight = false;
};

RowState StateBefore(std::string_view cells, int column) {
  RowState state;
  for (int c = 0; c < column && c < static_cast<int>(cells.size()); ++c) {
    const int code = static_cast<unsigned char>(cells[static_cast<std::size_t>(c)]) & 0x7F;
    if (!IsSpacingAttribute(code) || code == kEscape) {
      if (state.graphics && IsMosaicPattern(code)) state.held = PatternBits(code);
      continue;
    }
    switch (code) {
      case kNormalSize:
        if (state.doubleHeight) state.held = 0;
        state.doubleHeight = false;
        break;
      case kContiguousMosaics: state.separated = false; break;
      case kSeparatedMosaics: state.separated = true; break;
      case kBlackBackground: state.background = 0; break;
      case kNewBackground: state.background = state.foreground; break;
      case kHoldMosaics: state.hold = true; break;
      default: break;
    }
    if (IsAlphaColour(code) || IsMosaicColour(code)) {
      state.foreground = code & 7;
      if (state.graphics != IsMosaicColour(code)) state.held = 0;
      state.graphics = IsMosaicColour(code);
    } else if (code == kDoubleHeight) {
      if (!state.doubleHeight) state.held = 0;
      state.doubleHeight = true;
    } else if (code == kReleaseMosaics) {
      state.hold = false;
    }
  }
  return state;
}

// ----------------------------------------------------------------- states

// The mosaic that hold repeats: its sextant bits, or free, a pattern that
// the diffusion decides later and no code may hold.
constexpr int kHeldFree = 64;
constexpr int kHeldValues = 65;
constexpr int kStates = kColours * kColours * 2 * kHeldValues;

int StateOf(int foreground, int background, int hold, int held) {
  return ((foreground * kColours + background) * 2 + hold) * kHeldValues + held;
}
int ForegroundOf(int state) { return state / (kColours * 2 * kHeldValues); }
int BackgroundOf(int state) { return (state / (2 * kHeldValues)) % kColours; }
int HoldOf(int state) { return (state / kHeldValues) % 2; }
int HeldOf(int state) { return state % kHeldValues; }

// What moved the row from one state to the next at a cell.
enum Move : std::uint8_t {
  kPicture,  // a mosaic: the next state's held pattern, or free
  kColourCode,
  kNewBackgroundCode,
  kBlackBackgroundCode,
  kHoldCode,
};

struct Step {
  std::uint16_t from = 0;
  Move move = kPicture;
  std::uint8_t colour = 0;  // of kColourCode
};

// The codes after the area that put back what the rest of the row had in
// force (`after`), from the state `state`: also where the rest shows only
// spaces, since what is typed there later takes that mode and those colours.
std::string RestoringCodes(int state, const RowState& after, bool separated) {
  std::string codes;
  int foreground = ForegroundOf(state);
  if (BackgroundOf(state) != after.background) {
    if (after.background == 0) {
      codes += kBlackBackground;
    } else {
      codes += static_cast<char>(kMosaicBlack + after.background);
      codes += kNewBackground;
      foreground = after.background;
    }
  }
  if (separated != after.separated) codes += after.separated ? kSeparatedMosaics : kContiguousMosaics;
  const bool hold = HoldOf(state) != 0;
  if (hold && !after.hold) codes += kReleaseMosaics;
  if (!hold && after.hold) codes += kHoldMosaics;
  if (!after.graphics) {
    codes += static_cast<char>(kAlphaBlack + after.foreground);
  } else if (foreground != after.foreground) {
    codes += static_cast<char>(kMosaicBlack + after.foreground);
  }
  return codes;
}

// What one cell shows once a row is chosen: a pattern in two colours, or
// (free) a pattern that the diffusion chooses between them.
struct CellLook {
  int pattern = 0;
  bool free = false;
  int foreground = 0;
  int background = 0;
};

// Converts the rows of an area one after another, keeping what the next
// row needs: the error carried down, and the tables of the choice.
class RowConverter {
 public:
  RowConverter(const PictureOptions& options, SextantGrid& grid) : m_Options(options), m_Grid(grid) {
    for (int f = 0; f < kColours; ++f) {
      for (int b = 0; b < kColours; ++b) {
        const Colour ink = PaletteColour(f);
        const Colour paper = PaletteColour(b);
        m_Lit[f][b] = options.separated ? ink * kSeparatedInk + paper * (1 - kSeparatedInk) : ink;
        m_LitLab[f][b] = LabOf(m_Lit[f][b]);
        for (int k = 0; k <= kSextants; ++k) {
          m_MixLab[f][b][k] = LabOf(paper + (m_Lit[f][b] - paper) * (static_cast<float>(k) / kSextants));
        }
      }
      m_PaperLab[f] = LabOf(PaletteColour(f));
    }
    m_Back.resize(static_cast<std::size_t>(kColumns) * kStates);
    m_Carry.assign(static_cast<std::size_t>(grid.width), Colour{});
  }

  // The codes of the area's row `row` (0 from its top) of `cells` columns,
  // the row of the page holding `original`; false when the row is too
  // narrow for its codes.
  bool Convert(int row, std::string_view original, int left, int right, std::string& out);

 private:
  // The error of each pattern in each pair of colours over the cell's
  // sextants, and the cost of a free cell.
  void CellCosts(const Colour* sextants, const Lab* labs, bool allPairs, int background);
  float& Cost(int foreground, int background, int pattern) {
    return m_Costs[static_cast<std::size_t>((foreground * kColours + background) * 64 + pattern)];
  }
  int ThresholdPattern(const Lab* labs, int foreground, int background) const;
  void Diffuse(int row, const std::vector<CellLook>& looks, std::string& out);

  const PictureOptions& m_Options;
  SextantGrid& m_Grid;
  // What a lit sextant shows in each pair of colours, in linear light and
  // as the eye compares it.
  Colour m_Lit[kColours][kColours];
  Lab m_LitLab[kColours][kColours];
  Lab m_MixLab[kColours][kColours][kSextants + 1];  // k of the six sextants lit
  Lab m_PaperLab[kColours];
  std::vector<float> m_Costs = std::vector<float>(kColours * kColours * 64);
  float m_FreeCost[kColours][kColours] = {};
  int m_ThresholdPatterns[kColours][kColours] = {};
  std::vector<Step> m_Back;
  std::vector<Colour> m_Carry;
  std::vector<float> m_Current = std::vector<float>(kStates);
  std::vector<float> m_Next = std::vector<float>(kStates);
};

void RowConverter::CellCosts(const Colour* sextants, const Lab* labs, bool allPairs, int background) {
  const bool diffused = m_Options.dithering == PictureDithering::ErrorDiffusion;
  Colour mean;
  for (int s = 0; s < kSextants; ++s) mean = mean + sextants[s] * (1.0f / kSextants);
  const Lab meanLab = LabOf(mean);
  for (int b = 0; b < kColours; ++b) {
    if (!allPairs && b != background) continue;
    float unlit[kSextants];
    for (int s = 0; s < kSextants; ++s) unlit[s] = Distance(labs[s], m_PaperLab[b]);
    for (int f = 0; f < kColours; ++f) {
      float gain[kSextants];
      float empty = 0;
      for (int s = 0; s < kSextants; ++s) {
        gain[s] = Distance(labs[s], m_LitLab[f][b]) - unlit[s];
        empty += unlit[s];
      }
      // Every pattern from the one with its lowest bit cleared.
      float* costs = &Cost(f, b, 0);
      costs[0] = empty;
      for (int q = 1; q < 64; ++q) {
        const int bit = q & -q;
        costs[q] = costs[q ^ bit] + gain[__builtin_ctz(static_cast<unsigned>(bit))];
      }
      if (diffused) {
        // Under diffusion a cell is judged by its average, and by its
        // sextants at a lower weight: a pattern by the mix of its count of
        // lit sextants and by its own sextants. A free cell can give what
        // the best of them gives, and is a little better for it, since the
        // diffusion also spreads what it misses.
        float shares[kSextants + 1];
        for (int k = 0; k <= kSextants; ++k) shares[k] = Distance(meanLab, m_MixLab[f][b][k]) * kSextants;
        float best = kInfinite;
        for (int q = 0; q < 64; ++q) {
          costs[q] = shares[__builtin_popcount(static_cast<unsigned>(q))] + kDetailWeight * costs[q];
          best = std::min(best, costs[q]);
        }
        m_FreeCost[f][b] = best - kFreeGain;
      } else {
        m_ThresholdPatterns[f][b] = ThresholdPattern(labs, f, b);
      }
    }
  }
}

int RowConverter::ThresholdPattern(const Lab* labs, int foreground, int background) const {
  const Lab& paper = m_PaperLab[background];
  const Lab& lit = m_LitLab[foreground][background];
  const Lab way{lit.l - paper.l, lit.a - paper.a, lit.b - paper.b};
  const float length = way.l * way.l + way.a * way.a + way.b * way.b;
  if (length <= 0) return 0;
  int bits = 0;
  for (int s = 0; s < kSextants; ++s) {
    const float along =
        (labs[s].l - paper.l) * way.l + (labs[s].a - paper.a) * way.a + (labs[s].b - paper.b) * way.b;
    if (along / length >= 0.5f) bits |= 1 << s;
  }
  return bits;
}

bool RowConverter::Convert(int row, std::string_view original, int left, int right, std::string& out) {
  const bool diffused = m_Options.dithering == PictureDithering::ErrorDiffusion;
  const bool backgrounds = m_Options.rowBackgrounds;
  const RowState before = StateBefore(original, left);
  const RowState after = StateBefore(original, right);
  // The codes that an end state needs after it; none at the row's end.
  const auto restoring = [&](int state) {
    return right == kColumns ? std::string() : RestoringCodes(state, after, m_Options.separated);
  };
  const int startBackground = before.background;

  // The targets of the row's cells, the error from the row above added.
  const int cells = right - left;
  std::vector<Colour> targets(static_cast<std::size_t>(cells) * kSextants);
  for (int c = 0; c < cells; ++c) {
    for (int s = 0; s < kSextants; ++s) {
      const int x = 2 * c + s % 2;
      const int y = 3 * row + s / 2;
      Colour value = m_Grid.At(x, y);
      if (diffused && s < 2) value = value + m_Carry[static_cast<std::size_t>(x)];
      targets[static_cast<std::size_t>(c) * kSextants + s] = value;
    }
  }
  std::vector<Lab> labs(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) labs[i] = LabOf(targets[i]);
  const auto cellTargets = [&](int column) {
    return &targets[static_cast<std::size_t>(column - left) * kSextants];
  };
  const auto cellLabs = [&](int column) {
    return &labs[static_cast<std::size_t>(column - left) * kSextants];
  };
  // What a cell costs that shows only the background `b`.
  const auto solid = [&](int column, int b) {
    float sum = 0;
    for (int s = 0; s < kSextants; ++s) sum += Distance(cellLabs(column)[s], m_PaperLab[b]);
    return sum;
  };

  out.assign(static_cast<std::size_t>(cells), kSpace);
  int column = left;
  // A row in the other form of mosaics changes to this one first.
  if (before.separated != m_Options.separated) {
    out[0] = m_Options.separated ? kSeparatedMosaics : kContiguousMosaics;
    ++column;
  }
  if (column >= right) return false;
  // The first mosaic colour: any, chosen with the rest. Hold keeps the
  // mosaic before the area when the row was in mosaics there already.
  const int startHeld = before.graphics ? before.held : 0;
  const int firstCode = column;
  std::fill(m_Current.begin(), m_Current.end(), kInfinite);
  const float firstCost = solid(firstCode, startBackground) + kCodeCost;
  for (int f = 0; f < kColours; ++f) {
    const int state = StateOf(f, startBackground, before.hold ? 1 : 0, startHeld);
    m_Current[static_cast<std::size_t>(state)] = firstCost;
    m_Back[static_cast<std::size_t>(firstCode) * kStates + state] = {0, kColourCode,
                                                                     static_cast<std::uint8_t>(f)};
  }

  // The codes each end state needs after it, and where the best end lies.
  float bestEnd = kInfinite;
  int endColumn = -1;
  int endState = 0;
  const auto considerEnds = [&](int last) {
    const int room = right - 1 - last;
    if (room > 5) return;
    for (int s = 0; s < kStates; ++s) {
      const float cost = m_Current[static_cast<std::size_t>(s)];
      if (cost == kInfinite) continue;
      if (static_cast<int>(restoring(s).size()) != room) continue;
      float total = cost;
      for (int c = last + 1; c < right; ++c) total += solid(c, BackgroundOf(s)) + kCodeCost;
      if (total < bestEnd) {
        bestEnd = total;
        endColumn = last;
        endState = s;
      }
    }
  };
  considerEnds(firstCode);

  for (int c = firstCode + 1; c < right; ++c) {
    CellCosts(cellTargets(c), cellLabs(c), backgrounds, startBackground);
    std::fill(m_Next.begin(), m_Next.end(), kInfinite);
    Step* back = &m_Back[static_cast<std::size_t>(c) * kStates];
    const auto offer = [&](int state, float cost, Step step) {
      float& slot = m_Next[static_cast<std::size_t>(state)];
      if (cost < slot) {
        slot = cost;
        back[state] = step;
      }
    };
    for (int f = 0; f < kColours; ++f) {
      for (int b = 0; b < kColours; ++b) {
        if (!backgrounds && b != startBackground) continue;
        for (int h = 0; h < 2; ++h) {
          // A mosaic: whichever mosaic hold kept before does not matter.
          float best = kInfinite;
          int bestFrom = 0;
          for (int p = 0; p < kHeldValues; ++p) {
            const int s = StateOf(f, b, h, p);
            if (m_Current[static_cast<std::size_t>(s)] < best) {
              best = m_Current[static_cast<std::size_t>(s)];
              bestFrom = s;
            }
          }
          if (best == kInfinite) continue;
          const Step picture{static_cast<std::uint16_t>(bestFrom), kPicture, 0};
          if (diffused) {
            offer(StateOf(f, b, h, kHeldFree), best + m_FreeCost[f][b], picture);
            for (int q = 0; q < 64; ++q) offer(StateOf(f, b, h, q), best + Cost(f, b, q), picture);
          } else {
            const int q = m_ThresholdPatterns[f][b];
            offer(StateOf(f, b, h, q), best + Cost(f, b, q), picture);
          }
          // Codes: each cell shows the held mosaic with hold on, else the background.
          for (int p = 0; p < kHeldValues; ++p) {
            const int s = StateOf(f, b, h, p);
            const float cost = m_Current[static_cast<std::size_t>(s)];
            if (cost == kInfinite) continue;
            const auto from = static_cast<std::uint16_t>(s);
            const bool known = p != kHeldFree;
            // Colour codes act after their cell, in the old colours.
            if (h == 0 || known) {
              const float shown = cost + Cost(f, b, h != 0 ? p : 0) + kCodeCost;
              for (int k = 0; k < kColours; ++k) {
                if (k != f)
                  offer(StateOf(k, b, h, p), shown, {from, kColourCode, static_cast<std::uint8_t>(k)});
              }
            }
            if (h == 0 && known)
              offer(StateOf(f, b, 1, p), cost + Cost(f, b, p) + kCodeCost, {from, kHoldCode, 0});
            if (!backgrounds) continue;
            // New background makes the cell all foreground, the held mosaic or not.
            if (b != f)
              offer(StateOf(f, f, h, p), cost + Cost(f, f, 0) + kCodeCost, {from, kNewBackgroundCode, 0});
            if (b != 0 && (h == 0 || known)) {
              offer(StateOf(f, 0, h, p), cost + Cost(f, 0, h != 0 ? p : 0) + kCodeCost,
                    {from, kBlackBackgroundCode, 0});
            }
          }
        }
      }
    }
    std::swap(m_Current, m_Next);
    considerEnds(c);
  }
  if (endColumn < 0) return false;

  // The choice, from its end back: each cell's code or mosaic and look.
  std::vector<CellLook> looks(static_cast<std::size_t>(cells));
  for (int c = left; c < firstCode; ++c)
    looks[static_cast<std::size_t>(c - left)] = {0, false, 0, startBackground};
  int state = endState;
  for (int c = endColumn; c >= firstCode; --c) {
    const Step step = m_Back[static_cast<std::size_t>(c) * kStates + state];
    const int f = ForegroundOf(state);
    const int b = BackgroundOf(state);
    const int p = HeldOf(state);
    CellLook& look = looks[static_cast<std::size_t>(c - left)];
    char& code = out[static_cast<std::size_t>(c - left)];
    if (c == firstCode) {
      code = static_cast<char>(kMosaicBlack + step.colour);
      look = {0, false, 0, startBackground};
      break;
    }
    const int from = step.from;
    const int fromF = ForegroundOf(from);
    const int fromB = BackgroundOf(from);
    const bool heldShows = HoldOf(state) != 0 && p != kHeldFree;
    switch (step.move) {
      case kPicture:
        look = {p == kHeldFree ? 0 : p, p == kHeldFree, f, b};
        code = PatternCode(look.pattern);
        break;
      case kColourCode:
        code = static_cast<char>(kMosaicBlack + step.colour);
        look = {heldShows ? p : 0, false, fromF, fromB};
        break;
      case kNewBackgroundCode:
        code = kNewBackground;
        look = {0, false, f, f};
        break;
      case kBlackBackgroundCode:
        code = kBlackBackground;
        look = {heldShows ? p : 0, false, f, 0};
        break;
      case kHoldCode:
        code = kHoldMosaics;
        look = {p, false, f, b};
        break;
    }
    state = from;
  }
  const std::string ending = restoring(endState);
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const int c = endColumn + 1 + static_cast<int>(i);
    out[static_cast<std::size_t>(c - left)] = ending[i];
    looks[static_cast<std::size_t>(c - left)] = {0, false, 0, BackgroundOf(endState)};
  }
  Diffuse(row, looks, out);
  return true;
}

// Draws the free cells of the row by error diffusion between their two
// colours, and carries the error of its last sextants to the next row.
void RowConverter::Diffuse(int row, const std::vector<CellLook>& looks, std::string& out) {
  const int width = m_Grid.width;
  std::vector<Colour> work(static_cast<std::size_t>(width) * 4);
  const auto at = [&](int x, int y) -> Colour& { return work[static_cast<std::size_t>(y) * width + x]; };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < width; ++x) {
      at(x, y) = m_Grid.At(x, 3 * row + y);
      if (y == 0) at(x, y) = at(x, y) + m_Carry[static_cast<std::size_t>(x)];
    }
  }
  std::vector<int> bits(looks.size(), 0);
  const bool diffused = m_Options.dithering == PictureDithering::ErrorDiffusion;
  for (int y = 0; y < 3; ++y) {
    const bool rightward = y % 2 == 0;
    for (int i = 0; i < width; ++i) {
      const int x = rightward ? i : width - 1 - i;
      const CellLook& look = looks[static_cast<std::size_t>(x / 2)];
      const int sextant = (x % 2) + 2 * y;
      Colour value = at(x, y);
      value = {std::clamp(value.r, kDiffusedMin, kDiffusedMax),
               std::clamp(value.g, kDiffusedMin, kDiffusedMax),
               std::clamp(value.b, kDiffusedMin, kDiffusedMax)};
      const Colour& lit = m_Lit[look.foreground][look.background];
      const Colour paper = PaletteColour(look.background);
      bool on = ((look.pattern >> sextant) & 1) != 0;
      if (look.free) {
        on = Along(value, paper, lit) >= 0.5f;
        if (on) bits[static_cast<std::size_t>(x / 2)] |= 1 << sextant;
      }
      if (!diffused) continue;
      // Only the error along the way between the cell's two colours goes on:
      // what lies off it, no mix of the two can give, and handed on it would
      // swing the next rows from one pair of colours to another.
      const Colour error = (lit - paper) * (Along(value, paper, lit) - (on ? 1.0f : 0.0f));
      const int ahead = rightward ? 1 : -1;
      const auto spread = [&](int dx, int dy, float share) {
        const int nx = x + dx;
        const int ny = 3 * row + y + dy;
        if (nx < 0 || nx >= width || ny >= m_Grid.height || !m_Grid.Inside(nx, ny)) return;
        at(nx, y + dy) = at(nx, y + dy) + error * share;
      };
      spread(ahead, 0, 7.0f / 16);
      spread(-ahead, 1, 3.0f / 16);
      spread(0, 1, 5.0f / 16);
      spread(ahead, 1, 1.0f / 16);
    }
  }
  for (std::size_t c = 0; c < looks.size(); ++c) {
    if (looks[c].free) out[c] = PatternCode(bits[c]);
  }
  for (int x = 0; x < width; ++x) m_Carry[static_cast<std::size_t>(x)] = diffused ? at(x, 3) : Colour{};
}

}  // namespace

PictureFit FitPicture(int width, int height, int columns, int rows) {
  PictureFit fit;
  // The first column of cells takes the rows' first codes.
  const float available = static_cast<float>(2 * (columns - 1));
  const float tall = static_cast<float>(3 * rows);
  if (width <= 0 || height <= 0 || available <= 0 || tall <= 0) return fit;
  const float shape = static_cast<float>(width) / static_cast<float>(height);
  fit.width = available;
  fit.height = available * kSextantAspect / shape;
  if (fit.height > tall) {
    fit.height = tall;
    fit.width = tall * shape / kSextantAspect;
  }
  fit.left = 2 + (available - fit.width) / 2;
  fit.top = (tall - fit.height) / 2;
  return fit;
}

bool ConvertPicture(const PicturePixels& picture, const TTXPage& page, CellArea area,
                    const PictureOptions& options, PictureCells& out, std::string& problem) {
  out = PictureCells();
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
    problem = "the picture has no pixels";
    return false;
  }
  const int left = std::clamp(std::min(area.first.x, area.end.x), 0, kColumns);
  const int right = std::clamp(std::max(area.first.x, area.end.x), 0, kColumns);
  const int top = std::clamp(std::min(area.first.y, area.end.y), 0, kDisplayRows);
  const int bottom = std::clamp(std::max(area.first.y, area.end.y), 0, kDisplayRows);
  if (right - left < 2 || bottom <= top) {
    problem = "the area is too small for a picture: it needs two columns and a row";
    return false;
  }
  SextantGrid grid;
  grid.width = 2 * (right - left);
  grid.height = 3 * (bottom - top);
  SamplePicture(picture, grid);
  if (options.dithering == PictureDithering::Threshold) MoveLevels(grid, options.threshold);
  RowConverter converter(options, grid);
  out.area = {{left, top}, {right, bottom}};
  for (int row = top; row < bottom; ++row) {
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    const std::string_view cells = line != nullptr ? line->Cells() : std::string_view();
    std::string codes;
    if (!converter.Convert(row - top, cells, left, right, codes)) {
      out = PictureCells();
      problem = "the area is too narrow for the colour codes of its rows";
      return false;
    }
    out.rows.push_back(std::move(codes));
  }
  return true;
}

bool WritePictureCells(TTXPage& page, const PictureCells& cells) {
  bool changed = false;
  for (std::size_t i = 0; i < cells.rows.size(); ++i) {
    const int row = cells.area.first.y + static_cast<int>(i);
    TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
    if (line == nullptr) {
      // An absent header row is made, as typing makes it.
      page.SetRow(static_cast<unsigned int>(row), std::string(kColumns, kSpace));
      line = page.GetRow(static_cast<unsigned int>(row));
    }
    if (line == nullptr) continue;
    const std::string& codes = cells.rows[i];
    for (std::size_t c = 0; c < codes.size(); ++c) {
      const int column = cells.area.first.x + static_cast<int>(c);
      const char old = line->SetCharAt(column, codes[c]);
      if (old == codes[c]) continue;
      page.AddEvent(EVENT_KEY, column, row, old, codes[c]);
      changed = true;
    }
  }
  return changed;
}
