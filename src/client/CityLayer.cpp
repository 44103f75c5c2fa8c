#include "Client.h"

namespace kelmar {

Point Client::cityWorld(std::size_t index) const
{
    if (index < cityAnchors.size() && cityAnchors[index]) {
        if (index < cityCenters.size())
            return cityCenters[index];
        return hexToWorld(*cityAnchors[index]);
    }
    if (index < cityShore.size() && cityShore[index])
        return *cityShore[index];
    const Point g = cities[index].geography;
    return {map.width() * (180.0 + g.x) * sqrt3 / 360.0, (map.height() * (90.0 - g.y) / 180.0 - 0.5) * 1.5};
}

}  // namespace kelmar
