#include "Client.h"

namespace kelmar {

std::string Client::upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void Client::focusOperation()
{
    if (!map.isWorld())
        return;
    bridgeMode = false;
    movementMessage.clear();
    hoveredCity.reset();
    focusGeography({16.3738, 48.2082}, 4.0);
}

}  // namespace kelmar
