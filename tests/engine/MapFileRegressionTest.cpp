// Inputs found by the map reader's fuzz target.

#include "Map.h"
#include "MapJson.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmar {
namespace {

using test::loadError;

// Run lengths far beyond the width once sized the river table before any row was checked,
// so that the reader ran out of memory instead of refusing the row.
TEST(MapFileRegression, OversizedRiverRunsFailInTheirRow)
{
    const std::string found =
        R"({"schema_version":3,"width":12,"height":6,"name":"Welt","layout":"odd-r","wrap_horizontal":true,)"
        R"("kind":"world","terrain_rows":["w3p9","w2p4c2p4","p4c3p5","p12","f6h6","w12"],)"
        R"("river_edges":[{"a":{"q":0,"r":3},"b":{"q":1,"r":3}}],)"
        R"("river_rows":["a4b1a6b1","a5h1a6","a5c1999999999idth99999)99999999999999a6","a12","a12","a12"],)"
        R"("riveri_wdth_rows":["A4D1A6B1A","5v1A6","A5I1A6","A12","A12","A12"],)"
        R"("bridge_rows":["a4b1a7","a5;b1a6","a12","a12","a12","a12"]})";
    EXPECT_EQ(loadError(found), "Ungueltige RLE-Laenge");

    // The same claim grown beyond any address space, so that no machine can satisfy it.
    std::string row;
    for (int i = 0; i < 1000; ++i)
        row += "h4294967295";
    nlohmann::json doc = test::worldMap(6, {"w3p2f1", "p6", "p6"});
    doc["river_rows"] = {"a6", "a6", row};
    EXPECT_EQ(loadError(doc.dump()), "Ungueltige RLE-Laenge");
}

}  // namespace
}  // namespace kelmar
