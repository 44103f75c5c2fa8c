// Checks the images the build painted into its data directory as the
// program's loaders will see them, and that painting again gives the same bytes.
#include "Process.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using kelmar::test::readFile;
using kelmar::test::runProcess;

struct Rgba {
    int r, g, b, a;
};

// A BMP read with SDL_LoadBMP, as the program does, converted for reading.
class Picture {
public:
    explicit Picture(const fs::path& path)
        : loaded_(SDL_LoadBMP(path.c_str()), SDL_FreeSurface), pixels_(nullptr, SDL_FreeSurface)
    {
        if (!loaded_) throw std::runtime_error(SDL_GetError());
        pixels_.reset(SDL_ConvertSurfaceFormat(loaded_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    int width() const { return loaded_->w; }
    int height() const { return loaded_->h; }
    bool hasAlpha() const { return loaded_->format->Amask != 0; }
    int bitsPerPixel() const { return loaded_->format->BitsPerPixel; }
    Rgba at(int x, int y) const
    {
        auto* row = static_cast<const std::uint8_t*>(pixels_->pixels) + y * pixels_->pitch;
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded_;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels_;
};

const char* const images[] = {"terrain-icons-v4.bmp", "city-marker.bmp", "city-size-markers.bmp",
                              "kelmar-icon.bmp", "kelmar-icon.png"};

const fs::path data = KELMAR_ART_DATA;

Picture picture(const char* name)
{
    return Picture(data / name);
}

TEST(ArtImages, HaveTheSizesAndAlphaChannelTheLoadersRequire)
{
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"terrain-icons-v4.bmp", 1024, 768},
                 {"city-marker.bmp", 256, 256},
                 {"city-size-markers.bmp", 1024, 256},
                 {"kelmar-icon.bmp", 256, 256}};
    for (const Case& c : cases) {
        Picture p = picture(c.name);
        EXPECT_EQ(p.width(), c.width) << c.name;
        EXPECT_EQ(p.height(), c.height) << c.name;
        EXPECT_TRUE(p.hasAlpha()) << c.name;
        EXPECT_EQ(p.bitsPerPixel(), 32) << c.name;
    }
}

TEST(ArtImages, AreByteIdenticalAcrossRuns)
{
    fs::path again = fs::temp_directory_path() / ("kelmar-art-" + std::to_string(::getpid()));
    fs::create_directories(again);
    auto result = runProcess(KELMAR_ART_BINARY, {again.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : images) {
        std::string built = readFile(data / name);
        EXPECT_FALSE(built.empty()) << name;
        EXPECT_TRUE(built == readFile(again / name)) << name;
    }
    fs::remove_all(again);
}

TEST(ArtImages, TerrainGroundIsOpaque)
{
    Picture atlas = picture("terrain-icons-v4.bmp");
    int clear = 0;
    for (int y = 0; y < atlas.height(); ++y)
        for (int x = 0; x < atlas.width(); ++x) clear += atlas.at(x, y).a != 255;
    EXPECT_EQ(clear, 0);
}

int difference(Rgba a, Rgba b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The step across the wrap, from the last texel column of a cell to its
// first (or row), is no larger than the largest step between neighbouring
// columns (rows) inside it.
TEST(ArtImages, EveryTerrainCellTilesWithoutSeams)
{
    Picture atlas = picture("terrain-icons-v4.bmp");
    for (int cell = 0; cell < 12; ++cell) {
        int left = cell % 4 * 256;
        int top = cell / 4 * 256;
        auto texel = [&](int x, int y) { return atlas.at(left + (x & 255), top + (y & 255)); };
        auto stepX = [&](int x) {
            int sum = 0;
            for (int y = 0; y < 256; ++y) sum += difference(texel(x, y), texel(x + 1, y));
            return sum;
        };
        auto stepY = [&](int y) {
            int sum = 0;
            for (int x = 0; x < 256; ++x) sum += difference(texel(x, y), texel(x, y + 1));
            return sum;
        };
        int insideX = 0, insideY = 0;
        for (int k = 0; k < 255; ++k) {
            insideX = std::max(insideX, stepX(k));
            insideY = std::max(insideY, stepY(k));
        }
        EXPECT_LE(stepX(255), insideX) << "cell " << cell;
        EXPECT_LE(stepY(255), insideY) << "cell " << cell;
    }
}

// A textured field keeps the hue of the flat colour the map shows when
// zoomed out, averaged over the middle of the cell that a hexagon covers.
TEST(ArtImages, TerrainCellsAverageToTheirMapColours)
{
    const Rgba mapColors[12] = {{111, 133, 91, 255}, {50, 88, 70, 255},   {153, 141, 102, 255},
                                {120, 130, 134, 255}, {145, 139, 121, 255}, {56, 108, 139, 255},
                                {173, 164, 101, 255}, {74, 118, 113, 255}, {200, 175, 124, 255},
                                {205, 222, 225, 255}, {134, 143, 99, 255},  {50, 88, 70, 255}};
    Picture atlas = picture("terrain-icons-v4.bmp");
    for (int cell = 0; cell < 12; ++cell) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 28; y < 228; ++y) {
            for (int x = 28; x < 228; ++x) {
                Rgba c = atlas.at(cell % 4 * 256 + x, cell / 4 * 256 + y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        }
        EXPECT_NEAR(r / n, mapColors[cell].r, 6.0) << "cell " << cell;
        EXPECT_NEAR(g / n, mapColors[cell].g, 6.0) << "cell " << cell;
        EXPECT_NEAR(b / n, mapColors[cell].b, 6.0) << "cell " << cell;
    }
}

// Share of a 256 x 256 picture that is mostly opaque; its outer frame must
// be clear so that filtering never bleeds between pictures of the sheet.
double coverage(const Picture& p, int left)
{
    int opaque = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            int a = p.at(left + x, y).a;
            if (x < 2 || y < 2 || x > 253 || y > 253) {
                EXPECT_EQ(a, 0) << left + x << "," << y;
            }
            opaque += a > 128;
        }
    }
    return opaque / 65536.0;
}

TEST(ArtImages, SizeStylesGrowDenserFromVillageToMetropolis)
{
    Picture sheet = picture("city-size-markers.bmp");
    double previous = 0.0;
    for (int style = 0; style < 4; ++style) {
        double share = coverage(sheet, style * 256);
        EXPECT_GT(share, previous + 0.04) << "style " << style;
        previous = share;
    }
    EXPECT_GT(coverage(picture("city-marker.bmp"), 0), 0.15);
}

TEST(ArtImages, IconIsAnOpaqueHexagonOnAClearGround)
{
    Picture icon = picture("kelmar-icon.bmp");
    EXPECT_EQ(icon.at(128, 128).a, 255);
    EXPECT_EQ(icon.at(128, 12).a, 255);
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {20, 60}, {236, 196}})
        EXPECT_EQ(icon.at(x, y).a, 0) << x << "," << y;
}

// The desktop icon, decoded by an independent PNG reader, holds exactly the BMP icon's pixels.
TEST(ArtImages, PngIconHoldsTheBmpIconsPixels)
{
    const fs::path raw = fs::temp_directory_path() / ("kelmar-icon-" + std::to_string(::getpid()) + ".rgba");
    const char* decode = "import sys\n"
                         "from PIL import Image\n"
                         "image = Image.open(sys.argv[1])\n"
                         "assert image.format == 'PNG' and image.mode == 'RGBA', (image.format, image.mode)\n"
                         "open(sys.argv[2], 'wb').write(image.tobytes())\n";
    auto result = runProcess("/usr/bin/python3", {"-c", decode, (data / "kelmar-icon.png").string(), raw.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string png = readFile(raw);
    fs::remove(raw);
    Picture bmp = picture("kelmar-icon.bmp");
    ASSERT_EQ(png.size(), 256u * 256u * 4u);
    int different = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(png.data()) + (y * 256 + x) * 4;
            const Rgba b = bmp.at(x, y);
            different += p[0] != b.r || p[1] != b.g || p[2] != b.b || p[3] != b.a;
        }
    }
    EXPECT_EQ(different, 0);
}

}  // namespace
