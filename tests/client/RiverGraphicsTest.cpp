/*
 * Checks how river edges become a graph, smooth paths, drawn pixels and hit results. Edges go in
 * one at a time with two world corners, which decide the nodes they join, and two screen points,
 * which decide where they are drawn. The scene built from them holds sampled paths and a placement
 * per edge, and the drawing and hit tests work on the same edges. Pixel tests render to a harness,
 * read the surface back and compare exact colours. The last group fills a mesh directly and looks
 * at its vertices and indices, without a graph.
 */
#include "RiverGraphics.h"
#include "SdlHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelmar {
namespace {

using test::SdlHarness;

// The probes compare these colours for equality, so a change to a colour in the drawing has to be
// repeated here.
constexpr SDL_Color background{0, 0, 0, 255};
constexpr SDL_Color bank{37, 78, 70, 255};
constexpr SDL_Color water{47, 133, 169, 255};
constexpr SDL_Color light{102, 187, 211, 255};
constexpr SDL_Color shadow{33, 58, 58, 255};
constexpr SDL_Color post{157, 167, 156, 255};
constexpr SDL_Color deck{184, 175, 147, 255};
constexpr SDL_Color centreLine{236, 220, 166, 255};
constexpr SDL_Color rail{226, 225, 203, 255};

// A distinct corner of the world lattice per number; only node identity depends on it.
Point corner(int k)
{
    // Multiples of sqrt3 / 2 along y = 0 are lattice points, so different k give different vertex
    // keys: by the packing checked in the RiverVertexKey tests, k = 3 gives 0x0000000300000000.
    return {k * sqrt3 / 2, 0.0};
}

// Node numbers a and b say which edges touch, while sa and sb are free screen positions, so a test
// can bend or spread a river without regard to the world lattice. Edges meet only if they use the
// same number, even when their screen points coincide.
void addEdge(RiverGraphics& g, int a, int b, Point sa, Point sb, double width, bool bridge = false,
             unsigned source = 0, std::optional<unsigned> id = std::nullopt)
{
    g.add(corner(a), corner(b), sa, sb, width, bridge, source, id);
}

// Copies the edge indices of a node into a vector, keeping their order, so that they compare
// directly with a literal list.
std::vector<unsigned> edgesAt(const RiverGraphics& g, std::size_t node)
{
    const RiverGraphics::NodeEdges& edges = g.nodes()[node].edges;
    return {edges.begin(), edges.end()};
}

struct Probe {
    int x, y;
    SDL_Color expected;
};

// The clear comes first so that each probe sees this drawing alone, and the pixels are read once
// after it. A pixel (x, y) is covered by what lies at its centre, (x + 0.5, y + 0.5), which
// matters for probes next to a band's border.
void expectPixels(const SdlHarness& h, const RiverGraphics& g, double scale, const std::vector<Probe>& probes)
{
    h.clear(background);
    g.draw(h.renderer(), scale);
    const auto pixels = h.read();
    for (const Probe& p : probes)
        EXPECT_EQ(h.pixel(pixels, p.x, p.y), SdlHarness::argb(p.expected)) << "at " << p.x << ", " << p.y;
}

// The default tolerance suits points held as doubles; the mesh tests pass a wider one because SDL
// vertices store floats.
void expectNear(Point actual, Point expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(RiverGraphics, SingleEdgeIsAStraightOpenPath)
{
    RiverGraphics g;
    addEdge(g, 0, 1, {100, 100}, {300, 140}, 10, false, 7);
    const RiverGraphics::Scene& scene = g.geometry();
    ASSERT_EQ(scene.paths.size(), 1u);
    const RiverGraphics::Path& path = scene.paths[0];
    // Three control points, two spline segments of four samples and the end point.
    ASSERT_EQ(path.points.size(), 9u);
    // Widths belong to points and edge indices to the intervals between them, hence nine of one
    // and eight of the other.
    EXPECT_EQ(path.widths, std::vector<double>(9, 10.0));
    EXPECT_EQ(path.edges, std::vector<unsigned>(8, 0u));
    // The samples run straight from end to end through the middle, which smoothing kept.
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        const Point p = path.points[i];
        // The cross product of the offset from the start with the direction (200, 40) is zero on
        // the line; for (200, 120) it is 100 * 40 - 20 * 200 = 0.
        EXPECT_NEAR((p.x - 100) * 40 - (p.y - 100) * 200, 0.0, 1e-9);
        if (i > 0) {
            EXPECT_GT(p.x, path.points[i - 1].x);
        }
    }
    expectNear(path.points[0], {100, 100});
    // Each spline segment gives four samples, so control point k is sample 4k, and sample 4 is the
    // edge's middle.
    expectNear(path.points[4], {200, 120});
    expectNear(path.points[8], {300, 140});
    ASSERT_EQ(scene.placements.size(), 1u);
    expectNear(scene.placements[0].center, {200, 120});
    // The tangent is the whole difference of the end points, not a unit vector.
    expectNear(scene.placements[0].tangent, {200, 40});
}

TEST(RiverGraphics, ChainsThroughPlainBendsWithMeanWidths)
{
    RiverGraphics g;
    addEdge(g, 0, 1, {100, 100}, {200, 100}, 6);
    // This edge is given against the direction of the first, from corner 2 to corner 1, so the
    // chain has to walk it backwards.
    addEdge(g, 2, 1, {300, 150}, {200, 100}, 10);
    const RiverGraphics::Scene& scene = g.geometry();
    ASSERT_EQ(scene.paths.size(), 1u);
    const RiverGraphics::Path& path = scene.paths[0];
    // Five control points: end, middle, bend, middle, end.
    ASSERT_EQ(path.points.size(), 17u);
    expectNear(path.points.front(), {100, 100});
    expectNear(path.points.back(), {300, 150});
    // Sample 8 is control point 2, the bend, whose width is the mean (6 + 10) / 2. Intervals up to
    // 7 belong to the first edge and those from 8 on to the second.
    EXPECT_DOUBLE_EQ(path.widths[8], 8.0);
    EXPECT_EQ(path.edges[7], 0u);
    EXPECT_EQ(path.edges[8], 1u);
}

TEST(RiverGraphics, SharesNodesByWorldCornerAndKeepsTheFirstScreenPoint)
{
    RiverGraphics g;
    addEdge(g, 0, 1, {10, 10}, {20, 10}, 2);
    // Corner 1 arrives again with a slightly different screen point, (21, 11); the node keeps (20,
    // 10) from the first edge.
    addEdge(g, 1, 2, {21, 11}, {30, 10}, 2);
    // The corner (-sqrt3 / 2, -1 / 2) has the key that flat tables reserve; it is a node like any other.
    const Point reserved{-sqrt3 / 2, -0.5};
    // Both lattice coordinates of this corner are -1, so its key has all 64 bits set.
    g.add(reserved, {-sqrt3 / 2, 0.5}, {40, 10}, {50, 10}, 2, false, 0);
    g.add({0, -1}, reserved, {60, 10}, {41, 11}, 2, false, 0);
    // Nodes are numbered as their corners first appear: 0 and 1, then 2, then the reserved corner
    // as 3 with its other end 4, and (0, -1) as 5.
    ASSERT_EQ(g.nodes().size(), 6u);
    EXPECT_EQ(g.nodes()[1].point, (Point{20, 10}));
    EXPECT_EQ(edgesAt(g, 1), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(g.nodes()[3].point, (Point{40, 10}));
    EXPECT_EQ(edgesAt(g, 3), (std::vector<unsigned>{2, 3}));
}

TEST(RiverGraphics, NodeKeepsAnyNumberOfEdgesInTheirOrder)
{
    RiverGraphics g;
    for (int k = 1; k <= 5; ++k)
        addEdge(g, 0, k, {100, 100}, {100.0 + 20 * k, 120}, 2);
    // Only three sides meet at a corner of a hex grid, so five edges go beyond what a map gives.
    // The node ends all of them, which leaves five paths.
    EXPECT_EQ(edgesAt(g, 0), (std::vector<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(edgesAt(g, 5), (std::vector<unsigned>{4}));
    EXPECT_EQ(g.geometry().paths.size(), 5u);
}

TEST(RiverGraphics, AddingAnEdgeRebuildsTheScene)
{
    RiverGraphics g;
    addEdge(g, 0, 1, {10, 10}, {20, 10}, 2);
    // This call builds the scene before the next edge is added; a scene kept past the add would
    // still report one path below.
    EXPECT_EQ(g.geometry().paths.size(), 1u);
    addEdge(g, 4, 5, {10, 40}, {20, 40}, 2);
    EXPECT_EQ(g.geometry().paths.size(), 2u);
    EXPECT_EQ(g.geometry().placements.size(), 2u);
}

TEST(RiverGraphics, RibbonHasBankWaterAndLightBandsAndRoundEnds)
{
    const SdlHarness h(400, 200);
    RiverGraphics g;
    addEdge(g, 0, 1, {100, 100}, {300, 100}, 10);
    // Bank 13.5 wide, water 10, light 6.5 shifted up by 0.52; caps of radius 6.75, 5 and 3.25.
    expectPixels(h, g, 20, {{200, 92, background}, {200, 94, bank}, {200, 95, water}, {200, 96, light},
                            {200, 100, light}, {200, 103, water}, {200, 104, water}, {200, 105, bank},
                            {200, 107, background}, {95, 100, water}, {94, 100, bank}, {91, 100, background},
                            {304, 100, water}, {305, 100, bank}, {308, 100, background}});
}

TEST(RiverGraphics, ForkEndsThreePathsCappedByItsWidestEdge)
{
    const SdlHarness h(400, 250);
    RiverGraphics g;
    const Point fork{200, 100};
    // Three edges at one corner end their paths there, whereas the two edges at a bend are chained
    // through.
    addEdge(g, 0, 1, fork, {300, 100}, 4);
    addEdge(g, 0, 2, fork, {290, 140}, 4);
    addEdge(g, 0, 3, fork, {260, 170}, 20);
    ASSERT_EQ(g.nodes()[0].edges.size(), 3u);
    const RiverGraphics::Scene& scene = g.geometry();
    ASSERT_EQ(scene.paths.size(), 3u);
    for (const RiverGraphics::Path& path : scene.paths) {
        expectNear(path.points.front(), fork);
        // The fork end is as wide as the widest river there.
        EXPECT_DOUBLE_EQ(path.widths.front(), 20.0);
    }
    // All rivers leave to the right, so left of the fork only the caps are drawn: water to
    // radius 10, bank to 13.5.
    expectPixels(h, g, 20, {{191, 100, water}, {188, 100, bank}, {184, 100, background}, {197, 98, light}});
}

TEST(RiverGraphics, RingIsOneClosedPathWithoutCaps)
{
    const SdlHarness h(400, 300);
    RiverGraphics g;
    const std::array<Point, 6> hex = corners({0, 0});
    // Maps world units to pixels, 80 to a unit, so each side of the hexagon is 80 pixels long and
    // the ring surrounds (200, 150).
    const auto screen = [](Point p) { return Point{200 + 80 * p.x, 150 + 80 * p.y}; };
    for (int i = 0; i < 6; ++i)
        g.add(hex[i], hex[(i + 1) % 6], screen(hex[i]), screen(hex[(i + 1) % 6]), 12, false, 0);
    const RiverGraphics::Scene& scene = g.geometry();
    ASSERT_EQ(scene.paths.size(), 1u);
    const RiverGraphics::Path& path = scene.paths[0];
    // Twelve control points around, each segment sampled four times, the seam point repeated.
    ASSERT_EQ(path.points.size(), 49u);
    expectNear(path.points.front(), path.points.back(), 1e-9);
    // The seam point is the same control point sampled at both ends, so the widths have to be
    // equal exactly.
    EXPECT_EQ(path.widths.front(), path.widths.back());

    h.clear(background);
    g.draw(h.renderer(), 20);
    const auto pixels = h.read();
    // Water or light all along the river, also across the seam, and open water nowhere else.
    for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
        for (double t : {0.0, 0.5}) {
            const double x = path.points[i].x + (path.points[i + 1].x - path.points[i].x) * t;
            const double y = path.points[i].y + (path.points[i + 1].y - path.points[i].y) * t;
            const std::uint32_t p = h.pixel(pixels, static_cast<int>(x), static_cast<int>(y));
            EXPECT_TRUE(p == SdlHarness::argb(water) || p == SdlHarness::argb(light)) << i << " " << t;
        }
    }
    // The ring passes far from its centre, so a colour here would mean a filled ring or a path
    // cutting across it.
    EXPECT_EQ(h.pixel(pixels, 200, 150), SdlHarness::argb(background));
}

TEST(RiverGraphics, HitTolerancesFollowTheWidth)
{
    struct Case {
        double width;
        Point cursor;
        bool precise;
        bool hit;
    };
    // Precise: half the width plus 2; loose: 0.7 of the width plus 6, at least 12.
    const std::vector<Case> cases{
        {10, {200, 106.9}, true, true},  {10, {200, 107.1}, true, false}, {10, {200, 112.9}, false, true},
        {10, {200, 113.1}, false, false}, {10, {90, 100}, true, false},   {10, {90, 100}, false, true},
        {30, {200, 83.1}, true, true},   {30, {200, 82.9}, true, false},  {30, {200, 126.9}, false, true},
        {30, {200, 127.1}, false, false}, {2, {200, 111.9}, false, true}, {2, {200, 112.1}, false, false},
        {2, {200, 102.9}, true, true},   {2, {200, 103.1}, true, false},
    };
    // For width 10 the reach is 7 when precise and 13 when loose; for width 30 it is 17 and 27;
    // for width 2 it is 3 and, as 7.4 is below the minimum, 12. The cursor at (90, 100) is 10 from
    // the river's end, so only the loose test finds it.
    for (const Case& c : cases) {
        RiverGraphics g;
        addEdge(g, 0, 1, {100, 100}, {300, 100}, c.width, false, 7);
        const std::optional<RiverGraphics::Choice> found = g.hit(c.cursor, c.precise);
        ASSERT_EQ(found.has_value(), c.hit) << c.width << " " << c.cursor.x << ", " << c.cursor.y << " " << c.precise;
        if (!found)
            continue;
        EXPECT_EQ(found->source, 7u);
        EXPECT_EQ(found->width, c.width);
        // Centre and tangent describe the whole edge, wherever along it the cursor was.
        expectNear(found->center, {200, 100});
        expectNear(found->tangent, {200, 0});
    }
}

TEST(RiverGraphics, HitPicksTheNearestRiver)
{
    RiverGraphics g;
    addEdge(g, 0, 1, {100, 100}, {300, 100}, 10, false, 1);
    addEdge(g, 2, 3, {100, 120}, {300, 120}, 10, false, 2);
    // At y = 108 the rivers are 8 and 12 away, at y = 111 they are 11 and 9, all within the loose
    // reach of 13, so the distance decides. At y = 110 both are 10 away, past the precise reach of
    // 7.
    EXPECT_EQ(g.hit({150, 108}, false)->source, 1u);
    EXPECT_EQ(g.hit({150, 111}, false)->source, 2u);
    EXPECT_FALSE(g.hit({150, 110}, true));
}

// Rivers along x through y = 100.5 and further rows; bridges at x = 200.5 are 21 pixels long
// across the river and 4.4 wide at scale 20.
RiverGraphics bridgedRivers(std::initializer_list<double> rows)
{
    RiverGraphics g;
    int node = 0;
    unsigned source = 10;
    for (double y : rows) {
        // Each river takes two corners of its own, so that neighbouring rows never join.
        // Coordinates ending in .5 put a bridge's centre in the middle of a pixel.
        addEdge(g, node, node + 1, {100.5, y}, {300.5, y}, 10, true, source++);
        node += 2;
    }
    return g;
}

TEST(RiverGraphics, BridgeHitsReachFourPixelsPastTheDeck)
{
    const RiverGraphics g = bridgedRivers({100.5});
    struct Case {
        Point cursor;
        bool hit;
    };
    // Half the deck plus four pixels gives 10.5 + 4 = 14.5 along it and 2.2 + 4 = 6.2 across, so
    // the limits lie at y = 115 and 86 and at x = 206.7 and 194.3. The cursor (194.4, 86.1) is
    // near a corner and still hits, which shows the area is a rectangle.
    for (const Case& c : {Case{{200.5, 114.9}, true}, Case{{200.5, 115.1}, false}, Case{{206.6, 100.5}, true},
                          Case{{206.8, 100.5}, false}, Case{{194.4, 86.1}, true}, Case{{200.5, 85.9}, false}}) {
        const std::optional<RiverGraphics::Choice> found = g.hitBridge(c.cursor, 20);
        ASSERT_EQ(found.has_value(), c.hit) << c.cursor.x << ", " << c.cursor.y;
        if (found) {
            EXPECT_EQ(found->source, 10u);
            expectNear(found->center, {200.5, 100.5});
        }
    }
    // A larger scale makes the deck longer and wider.
    EXPECT_TRUE(g.hitBridge({208, 120}, 60));
    // The cursor is 7.5 and 19.5 from the centre, beyond both reaches at this scale.
    EXPECT_FALSE(g.hitBridge({208, 120}, 20));
}

TEST(RiverGraphics, OverlappingBridgesGoToTheNearerCentre)
{
    const RiverGraphics g = bridgedRivers({100.5, 108.5});
    EXPECT_EQ(g.hitBridge({200.5, 103}, 20)->source, 10u);
    EXPECT_EQ(g.hitBridge({200.5, 106}, 20)->source, 11u);
    // The cursor is equally far from both centres, and the bridge added first wins the tie.
    EXPECT_EQ(g.hitBridge({203, 104.5}, 20)->source, 10u);
}

TEST(RiverGraphics, BridgeCenterFindsTheFirstBridgedEdgeOfAnId)
{
    RiverGraphics g;
    addEdge(g, 0, 1, {100, 100}, {200, 100}, 4, false, 1, 5);
    addEdge(g, 2, 3, {100, 150}, {200, 170}, 4, true, 2, 5);
    addEdge(g, 4, 5, {100, 200}, {200, 200}, 4, true, 3);
    addEdge(g, 6, 7, {100, 250}, {200, 250}, 4, true, 4, 5);
    // The first edge with id 5 has no bridge and is passed over; the second gives the middle of
    // its screen points, and the fourth comes too late. The next lookup finds the edge added
    // without an id by its source.
    expectNear(*g.bridgeCenter(5), {150, 160});
    expectNear(*g.bridgeCenter(3), {150, 200});
    EXPECT_FALSE(g.bridgeCenter(1));
    EXPECT_FALSE(g.bridgeCenter(9));
}

TEST(RiverGraphics, BridgeIsDrawnAcrossTheRiver)
{
    const SdlHarness h(400, 200);
    // The deck runs across the river from y = 90 to 111, with posts just past both ends and shadow
    // showing below and to the right. The last probe lies away from the bridge, where the river is
    // drawn as usual.
    expectPixels(h, bridgedRivers({100.5}), 20,
                 {{200, 95, centreLine}, {200, 105, centreLine}, {201, 95, deck}, {199, 106, deck},
                  {202, 96, rail}, {200, 89, post}, {200, 111, post}, {200, 113, shadow}, {203, 107, shadow},
                  {200, 116, background}, {150, 100, light}});
}

TEST(RiverGraphics, DegenerateEdgeDrawsAndHitsNothing)
{
    const SdlHarness h(100, 100);
    RiverGraphics g;
    // Both ends are the same corner and the same screen point, so the edge has no direction to
    // build a ribbon or a deck from. The cursor sits right on it, which rules out distance as the
    // reason for a miss.
    g.add(corner(1), corner(1), {50, 50}, {50, 50}, 10, true, 3);
    EXPECT_FALSE(g.hitBridge({50, 50}, 20));
    EXPECT_FALSE(g.hit({50, 50}, false));
    h.clear(background);
    g.draw(h.renderer(), 20);
    const auto pixels = h.read();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), SdlHarness::argb(background)),
              static_cast<std::ptrdiff_t>(pixels.size()));
}

TEST(RiverMesh, StripOffsetsEachPointAcrossItsDirection)
{
    RiverGraphics::Mesh mesh;
    const std::vector<Point> points{{0, 0}, {10, 0}, {20, 10}};
    mesh.strip(points, std::vector<double>{4, 4, 2}, water, 0.0);
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // Every point adds two vertices, one on each side, and the segment from point i adds the
    // triangles (2i, 2i + 1, 2i + 2) and (2i + 1, 2i + 3, 2i + 2).
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
    const auto at = [&](std::size_t i) { return Point{mesh.vertices[i].position.x, mesh.vertices[i].position.y}; };
    expectNear(at(0), {0, 2}, 1e-5);
    expectNear(at(1), {0, -2}, 1e-5);
    // The middle point is turned by its neighbours' direction (20, 10).
    expectNear(at(2), {10 - 2 * 10 / std::sqrt(500.0), 2 * 20 / std::sqrt(500.0)}, 1e-5);
    // An end point has one neighbour, so its direction is (10, 10), and half its width of 2 puts
    // the vertex one unit away.
    expectNear(at(4), {20 - 1 / std::sqrt(2.0), 10 + 1 / std::sqrt(2.0)}, 1e-5);

    RiverGraphics::Mesh shifted;
    shifted.strip(points, std::vector<double>{4, 4, 2}, water, 0.25);
    // The shift is a share of each point's own width, taken off both x and y: 0.25 * 4 moves the
    // first pair by 1, and 0.25 * 2 moves the last pair by 0.5.
    expectNear({shifted.vertices[0].position.x, shifted.vertices[0].position.y}, {-1, 1}, 1e-5);
    expectNear({shifted.vertices[5].position.x, shifted.vertices[5].position.y},
               {19.5 + 1 / std::sqrt(2.0), 9.5 - 1 / std::sqrt(2.0)}, 1e-5);
}

TEST(RiverMesh, ClosedStripJoinsAtItsSeam)
{
    RiverGraphics::Mesh mesh;
    const std::vector<Point> ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1e-7}};
    mesh.strip(ring, std::vector<double>(5, 2.0), water, 0.0);
    ASSERT_EQ(mesh.vertices.size(), 10u);
    // Vertices 0 and 1 belong to the first point, 8 and 9 to the last; a gap would show at the
    // seam if they differed.
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(mesh.vertices[side].position.x, mesh.vertices[8 + side].position.x, 1e-6);
        EXPECT_NEAR(mesh.vertices[side].position.y, mesh.vertices[8 + side].position.y, 1e-6);
    }
    // Both ends take the direction from the last but one point to the second: (10, -10).
    EXPECT_NEAR(mesh.vertices[0].position.x, 1 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(mesh.vertices[0].position.y, 1 / std::sqrt(2.0), 1e-6);

    // Three points are never a seam, and ends further apart than 1e-6 neither.
    for (const std::vector<Point>& open : {std::vector<Point>{{0, 0}, {10, 0}, {0, 0}},
                                           std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2e-6}}}) {
        RiverGraphics::Mesh other;
        other.strip(open, std::vector<double>(open.size(), 2.0), water, 0.0);
        // Left open, the first point looks only towards (10, 0), which puts its vertex at (0, 1)
        // instead of the turned position above.
        EXPECT_NEAR(other.vertices[0].position.x, 0.0, 1e-6);
        EXPECT_NEAR(other.vertices[0].position.y, 1.0, 1e-6);
    }
}

TEST(RiverMesh, StripStopsWhereItsDirectionVanishes)
{
    const SdlHarness h(50, 50);
    RiverGraphics::Mesh mesh;
    mesh.strip(std::vector<Point>{{10, 10}, {30, 10}, {10, 10}}, std::vector<double>{4, 4, 4}, water, 0.0);
    // The middle point's neighbours coincide, so their difference is zero and gives no direction
    // across the strip. The strip ends before it, keeping the first point's two vertices but no
    // triangle.
    EXPECT_EQ(mesh.vertices.size(), 2u);
    EXPECT_TRUE(mesh.indices.empty());
    // Vertices without triangles draw nothing.
    EXPECT_NO_THROW(mesh.draw(h.renderer()));
}

TEST(RiverMesh, PolygonFansAndDiscsHaveTwelveCorners)
{
    RiverGraphics::Mesh mesh;
    mesh.polygon(std::vector<Point>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, deck);
    mesh.disc({10, 20}, 3, deck);
    ASSERT_EQ(mesh.vertices.size(), 16u);
    // A fan over n corners has n - 2 triangles: two for the square and ten for the disc. The
    // disc's indices start at 4, after the vertices already in the mesh.
    EXPECT_EQ(mesh.indices.size(), 3u * 2 + 3u * 10);
    EXPECT_EQ(std::vector<int>(mesh.indices.begin(), mesh.indices.begin() + 9), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    // The disc has no centre vertex; its corners start at angle zero, (13, 20), and follow in
    // steps of 30 degrees, so the fourth, vertex 7, is at (10, 23).
    EXPECT_NEAR(mesh.vertices[4].position.x, 13.0, 1e-5);
    EXPECT_NEAR(mesh.vertices[7].position.y, 23.0, 1e-5);
}

}  // namespace
}  // namespace kelmar
