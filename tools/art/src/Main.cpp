// kelmar-art OUTPUT-DIRECTORY: paints the program's images into the directory.
#include "AppIcon.h"
#include "CityMarkers.h"
#include "Image.h"
#include "Png.h"
#include "TerrainAtlas.h"

#include <exception>
#include <iostream>
#include <string>

// Paints and saves one image after another. A wrong argument count returns 2 and an exception
// returns 1; files saved before the failure remain. The directory is not created here, so it
// should already exist.
int main(int argc, char* argv[])
{
    using namespace kelmar::art;
    if (argc != 2) {
        std::cerr << "usage: kelmar-art OUTPUT-DIRECTORY\n";
        return 2;
    }
    try {
        std::string out = std::string(argv[1]) + "/";
        saveBmp(paintTerrainAtlas(), out + "terrain-icons-v4.bmp");
        saveBmp(paintCityMarker(), out + "city-marker.bmp");
        saveBmp(paintCitySizeMarkers(), out + "city-size-markers.bmp");
        // Painted once so that both icon files come from the same pixels.
        const Image icon = paintAppIcon();
        saveBmp(icon, out + "kelmar-icon.bmp");
        savePng(icon, out + "kelmar-icon.png");
    } catch (const std::exception& e) {
        std::cerr << "kelmar-art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
