#include "platform/headless/gdi/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace platform;

namespace {

// An independent picture of a region: one flag per pixel of a small grid.
constexpr int kGrid = 24;
using Grid = std::vector<bool>;

Grid Rasterise(const Region& rgn) {
  Grid g(kGrid * kGrid);
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) g[y * kGrid + x] = rgn.PtInRegion(x, y) != FALSE;
  return g;
}

Grid OfRects(const RectList& rects) {
  Grid g(kGrid * kGrid);
  for (const RECT& r : rects)
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kGrid); ++y)
      for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kGrid); ++x) g[y * kGrid + x] = true;
  return g;
}

// The banded form: sorted by top then left, bands share top and bottom,
// spans in a band neither touch nor overlap, and two touching bands never
// carry the same spans (they would have been merged).
void ExpectBanded(const Region& rgn) {
  const RectList& r = rgn.Rects();
  for (std::size_t i = 0; i < r.size(); ++i) {
    ASSERT_LT(r[i].left, r[i].right);
    ASSERT_LT(r[i].top, r[i].bottom);
    if (i == 0) continue;
    const RECT& p = r[i - 1];
    if (p.top == r[i].top) {
      ASSERT_EQ(p.bottom, r[i].bottom) << "rect " << i;
      ASSERT_LT(p.right, r[i].left) << "rect " << i << " touches or overlaps its neighbour";
    } else {
      ASSERT_LE(p.bottom, r[i].top) << "bands overlap at rect " << i;
    }
  }
  // Collect bands and check that touching bands differ.
  std::size_t start = 0;
  std::vector<std::pair<std::size_t, std::size_t>> bands;
  for (std::size_t i = 1; i <= r.size(); ++i)
    if (i == r.size() || r[i].top != r[start].top) {
      bands.push_back({start, i});
      start = i;
    }
  for (std::size_t b = 1; b < bands.size(); ++b) {
    const auto [a0, a1] = bands[b - 1];
    const auto [b0, b1] = bands[b];
    if (r[a0].bottom != r[b0].top || a1 - a0 != b1 - b0) continue;
    bool same = true;
    for (std::size_t k = 0; k < a1 - a0; ++k)
      same = same && r[a0 + k].left == r[b0 + k].left && r[a0 + k].right == r[b0 + k].right;
    EXPECT_FALSE(same) << "bands " << b - 1 << " and " << b << " should have been merged";
  }
}

Region RandomRegion(std::mt19937& rng) {
  std::uniform_int_distribution<int> coord(-2, kGrid + 2);
  Region rgn;
  const int n = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < n; ++i) {
    Region piece = Region::FromRect(coord(rng), coord(rng), coord(rng), coord(rng));
    rgn.CombineRgn(&rgn, &piece, (rng() % 3) ? RGN_OR : RGN_XOR);
  }
  return rgn;
}

}  // namespace

TEST(GdiRgnTest, RectangleRegionsOrderTheirCornersAndMayBeEmpty) {
  Region r = Region::FromRect(10, 8, 2, 3);
  ASSERT_EQ(r.Rects().size(), 1u);
  EXPECT_EQ(r.Rects()[0], (RECT{2, 3, 10, 8}));
  EXPECT_EQ(r.Complexity(), SIMPLEREGION);
  EXPECT_TRUE(r.PtInRegion(2, 3));
  EXPECT_FALSE(r.PtInRegion(10, 3));  // right edge excluded
  EXPECT_FALSE(r.PtInRegion(2, 8));   // bottom edge excluded

  Region empty = Region::FromRect(4, 4, 4, 9);
  EXPECT_TRUE(empty.IsEmpty());
  RECT box{1, 1, 1, 1};
  EXPECT_EQ(empty.GetRgnBox(&box), NULLREGION);
  EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
}

TEST(GdiRgnTest, CombiningMatchesAPixelReferenceAndStaysBanded) {
  std::mt19937 rng(1234);
  const int modes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF};
  for (int round = 0; round < 600; ++round) {
    const Region a = RandomRegion(rng);
    Region b = RandomRegion(rng);
    // Every other round the second operand is one that a combination can be
    // read off: empty, a rectangle covering the first's box or inside it,
    // or one beside it.
    if (round % 2 == 1) {
      RECT box;
      a.GetRgnBox(&box);
      switch (round / 2 % 4) {
        case 0: b = Region(); break;
        case 1: b = Region::FromRect(box.left - 1, box.top, box.right + 2, box.bottom + 1); break;
        case 2: b = Region::FromRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1); break;
        default: b = Region::FromRect(box.right, box.top, box.right + 3, box.bottom + 2); break;
      }
    }
    for (bool swapped : {false, true}) {
      const Region& first = swapped ? b : a;
      const Region& second = swapped ? a : b;
      const Grid ga = OfRects(first.Rects());
      const Grid gb = OfRects(second.Rects());
      for (int mode : modes) {
        // Into a third region, and into either operand.
        Region out;
        const int complexity = out.CombineRgn(&first, &second, mode);
        Region inPlace = first, intoSecond = second;
        EXPECT_EQ(inPlace.CombineRgn(&inPlace, &second, mode), complexity);
        EXPECT_EQ(intoSecond.CombineRgn(&first, &intoSecond, mode), complexity);
        EXPECT_EQ(inPlace.Rects(), out.Rects());
        EXPECT_EQ(intoSecond.Rects(), out.Rects());
        ASSERT_NO_FATAL_FAILURE(ExpectBanded(out));
        Grid want(kGrid * kGrid);
        for (int i = 0; i < kGrid * kGrid; ++i) {
          switch (mode) {
            case RGN_AND: want[i] = ga[i] && gb[i]; break;
            case RGN_OR: want[i] = ga[i] || gb[i]; break;
            case RGN_XOR: want[i] = ga[i] != gb[i]; break;
            default: want[i] = ga[i] && !gb[i]; break;
          }
        }
        // Coordinates beyond the grid are kept small, so the grid sees all.
        ASSERT_EQ(OfRects(out.Rects()), want) << "round " << round << " mode " << mode;
        ASSERT_EQ(Rasterise(out), want);
        EXPECT_EQ(complexity, out.Complexity());
      }
    }
  }
}

TEST(GdiRgnTest, EqualPixelSetsHaveEqualRectangleLists) {
  // An L shape built three ways.
  Region a = Region::FromRect(0, 0, 10, 10);
  Region cut = Region::FromRect(5, 5, 10, 10);
  a.CombineRgn(&a, &cut, RGN_DIFF);

  Region b = Region::FromRect(0, 5, 5, 10);
  Region top = Region::FromRect(0, 0, 10, 5);
  b.CombineRgn(&top, &b, RGN_OR);

  Region c = Region::FromRect(0, 0, 5, 10);
  Region right = Region::FromRect(5, 0, 10, 5);
  c.CombineRgn(&c, &right, RGN_OR);

  EXPECT_TRUE(a.EqualRgn(&b));
  EXPECT_TRUE(a.EqualRgn(&c));
  EXPECT_EQ(a.Rects().size(), 2u);  // one band per distinct row shape
  EXPECT_EQ(a.Complexity(), COMPLEXREGION);
}

TEST(GdiRgnTest, CombineRefusesBadArgumentsAndLeavesTheRegion) {
  Region r = Region::FromRect(0, 0, 4, 4);
  const Region before = r;
  const Region other = Region::FromRect(2, 2, 6, 6);
  EXPECT_EQ(r.CombineRgn(nullptr, &other, RGN_OR), RGN_ERROR);
  EXPECT_EQ(r.CombineRgn(&other, nullptr, RGN_AND), RGN_ERROR);
  EXPECT_EQ(r.CombineRgn(&other, &other, 99), RGN_ERROR);
  EXPECT_EQ(r, before);
  EXPECT_EQ(r.CopyRgn(&other), SIMPLEREGION);
  EXPECT_EQ(r, other);
  // Either argument may be the target itself.
  EXPECT_EQ(r.CombineRgn(&r, &r, RGN_XOR), NULLREGION);
}

// A region's rectangles stay inside it up to four and move to the heap
// beyond; copies and moves keep them either way, and a list may take one of
// its own rectangles while it grows.
TEST(GdiRgnTest, RectangleListsKeepTheirRectanglesInsideAndOnTheHeap) {
  RectList small;
  for (LONG i = 0; i < 4; ++i) small.push_back(RECT{i, 0, i + 1, 1});
  RectList grown = small;
  // The fifth leaves the inside storage, the ninth the first heap block.
  for (std::size_t i = 4; i < 9; ++i) grown.push_back(grown[i - 4]);
  ASSERT_EQ(grown.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(grown[i], (RECT{LONG(i % 4), 0, LONG(i % 4 + 1), 1})) << i;
  EXPECT_EQ(small.size(), 4u);
  for (RectList* from : {&small, &grown}) {
    const RectList copy = *from;
    RectList moved = std::move(*from);
    EXPECT_EQ(moved, copy);
    EXPECT_TRUE(from->empty());
    *from = std::move(moved);
    EXPECT_EQ(*from, copy);
  }
}

TEST(GdiRgnTest, OffsetBoxAndRectangleTests) {
  Region r = Region::FromRect(0, 0, 4, 4);
  Region far = Region::FromRect(10, 6, 12, 20);
  r.CombineRgn(&r, &far, RGN_OR);
  EXPECT_EQ(r.OffsetRgn(3, -2), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(r.GetRgnBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{3, -2, 15, 18}));
  EXPECT_TRUE(r.PtInRegion(3, -2));
  EXPECT_FALSE(r.PtInRegion(8, 5));  // inside the box, outside both parts
  const RECT gap{8, 0, 12, 3};
  const RECT touching{6, 1, 14, 5};
  EXPECT_FALSE(r.RectInRegion(&gap));
  EXPECT_TRUE(r.RectInRegion(&touching));
}

TEST(GdiRgnTest, EllipticRegionOfARoundWindow) {
  Region disc;
  ASSERT_TRUE(disc.CreateEllipticRgn(0, 0, 90, 90));
  ASSERT_NO_FATAL_FAILURE(ExpectBanded(disc));
  RECT box;
  disc.GetRgnBox(&box);
  EXPECT_EQ(box, (RECT{0, 0, 90, 90}));
  // Centres inside or on the circle of radius 45 around (45, 45).
  int mismatches = 0;
  for (int y = -1; y <= 90; ++y)
    for (int x = -1; x <= 90; ++x) {
      const double dx = x + 0.5 - 45.0, dy = y + 0.5 - 45.0;
      const bool inside = dx * dx + dy * dy <= 45.0 * 45.0;
      if (inside != (disc.PtInRegion(x, y) != FALSE)) ++mismatches;
      // Round: mirror images agree.
      EXPECT_EQ(disc.PtInRegion(x, y), disc.PtInRegion(89 - x, y));
      EXPECT_EQ(disc.PtInRegion(x, y), disc.PtInRegion(y, x));
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_FALSE(disc.PtInRegion(0, 0));
  EXPECT_FALSE(disc.PtInRegion(89, 89));
  EXPECT_TRUE(disc.PtInRegion(0, 45));
  EXPECT_TRUE(disc.PtInRegion(89, 44));
  EXPECT_TRUE(disc.PtInRegion(45, 0));

  // A window region moved to the window's place on the screen.
  disc.OffsetRgn(200, 100);
  EXPECT_TRUE(disc.PtInRegion(245, 145));
  EXPECT_FALSE(disc.PtInRegion(200, 100));
}
