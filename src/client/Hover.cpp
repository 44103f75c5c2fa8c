#include "Client.h"

namespace kelmar {

void Client::updateHover()
{
    hovered.reset();
    if (onMap(mouse))
        hovered = map.canonical(worldToHex(camera.toWorld(mouse)));
}

}  // namespace kelmar
