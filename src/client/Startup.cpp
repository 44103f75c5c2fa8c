// SDL2 supplies no start-up code on Linux; this is the part it would be:
// hand the UTF-8 command line to SDL_main.
#include <SDL.h>

extern "C" int SDL_main(int argc, char* argv[]);

int main(int argc, char* argv[])
{
    SDL_SetMainReady();
    return SDL_main(argc, argv);
}
