// kelmar-xdrive [--sizes WxH,...] [--soak N] [--seed S] [--min WxH] [--max WxH] [--out FILE.ppm] -- PROGRAM ARGS...
// Starts PROGRAM in the X display of DISPLAY, waits for its window and keeps a picture of it. Then
// it resizes the window to each of --sizes, or sends --soak N random events (pointer, buttons,
// wheel, keys and sizes from --min to --max) through the XTEST extension, as a window system and a player
// would. At the end it gives the window its first size again, waits until it shows the first
// picture again and closes it. Prints the program's exit code and peak resident memory; exits 0
// only when the program kept running, drew the same picture again and ended with code 0.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Colours of the frame's side panel and status bar as the window shows them.
constexpr std::uint32_t sidePanel = 0x19272Au;
constexpr std::uint32_t statusBar = 0x101A1Du;

struct Size {
    int width = 0;
    int height = 0;
};

struct Options {
    std::vector<Size> sizes;
    int soak = 0;
    unsigned seed = 1;
    Size min{1, 1};
    Size max{3840, 2160};
    std::string out;
    std::vector<char*> program;
};

Size parseSize(const std::string& text)
{
    Size size;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> size.width >> x >> size.height) || x != 'x' || size.width < 1 || size.height < 1)
        throw std::runtime_error("bad size: " + text);
    return size;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
        if (i + 1 >= argc)
            throw std::runtime_error(std::string("missing value: ") + argv[i]);
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--sizes") {
            std::istringstream in(value);
            for (std::string size; std::getline(in, size, ',');)
                options.sizes.push_back(parseSize(size));
        } else if (name == "--soak") {
            options.soak = std::stoi(value);
        } else if (name == "--seed") {
            options.seed = static_cast<unsigned>(std::stoul(value));
        } else if (name == "--min") {
            options.min = parseSize(value);
        } else if (name == "--max") {
            options.max = parseSize(value);
        } else if (name == "--out") {
            options.out = value;
        } else {
            throw std::runtime_error("unknown option: " + name);
        }
    }
    for (++i; i < argc; ++i)
        options.program.push_back(argv[i]);
    if (options.program.empty())
        throw std::runtime_error("no program after --");
    options.program.push_back(nullptr);
    return options;
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class Child {
public:
    explicit Child(std::vector<char*>& argv)
    {
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child()
    {
        if (!exitCode_) {
            kill(pid_, SIGKILL);
            collect(true);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit code once the program has ended.
    std::optional<int> exitCode()
    {
        if (!exitCode_)
            collect(false);
        return exitCode_;
    }
    long peakKilobytes() const { return peakKilobytes_; }
    // The resident memory now, 0 once the program has ended.
    long residentKilobytes() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return 0;
    }

private:
    void collect(bool block)
    {
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, block ? 0 : WNOHANG, &usage) != pid_)
            return;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        peakKilobytes_ = usage.ru_maxrss;
    }

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    long peakKilobytes_ = 0;
};

class Display {
public:
    Display() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            throw std::runtime_error("no X display");
        // The window goes away with the program; what is asked of it then is not an error of ours.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
            throw std::runtime_error("no XTEST extension");
    }
    ~Display() { XCloseDisplay(display_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    ::Display* get() const { return display_; }

    // The viewable top-level window of the program, the only one on a display without a window
    // manager that has a name.
    std::optional<Window> namedWindow() const
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display_, children[i], &name) && name && XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        XFree(children);
        return found;
    }

    std::vector<std::uint32_t> picture(Window window, Size size) const
    {
        XImage* image = XGetImage(display_, window, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(size.width) * size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

private:
    ::Display* display_;
};

// Waits until ready() holds, while the program runs; false when it ended or the time ran out.
template <typename Ready>
bool waitFor(Child& child, int seconds, Ready&& ready)
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (child.exitCode())
            return false;
        if (ready())
            return true;
        pause(50);
    }
    return false;
}

// Whether the picture shows a frame of its size: the side panel and the status bar at their places.
bool framed(const std::vector<std::uint32_t>& picture, Size size)
{
    const auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y) * size.width + x]; };
    return !picture.empty() && at(size.width - 5, 90) == sidePanel && at(size.width - 5, size.height - 5) == statusBar;
}

void writePicture(const std::string& path, const std::vector<std::uint32_t>& pixels, Size size)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << size.width << ' ' << size.height << "\n255\n";
    for (const std::uint32_t p : pixels) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
}

class Player {
public:
    Player(::Display* display, Window window, unsigned seed) : display_(display), window_(window), random_(seed) {}

    void resize(Size size)
    {
        size_ = size;
        XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        XSync(display_, False);
    }

    // One random thing a player or the window system does.
    void act(Size min, Size max)
    {
        const int kind = pick(100);
        if (kind < 35) {
            moveTo(anywhere());
        } else if (kind < 45) {
            moveTo(anywhere());
            button(1);
        } else if (kind < 50) {
            drag();
        } else if (kind < 65) {
            moveTo(anywhere());
            button(pick(2) == 0 ? 4 : 5);
        } else if (kind < 97) {
            key();
        } else {
            // A third of the sizes within a few pixels of the smallest.
            const Size range = pick(3) == 0 ? Size{300, 130} : Size{max.width - min.width + 1, max.height - min.height + 1};
            resize({min.width + pick(range.width), min.height + pick(range.height)});
        }
        XFlush(display_);
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // A point of the window that the screen shows.
    std::pair<int, int> anywhere()
    {
        const Screen* screen = DefaultScreenOfDisplay(display_);
        return {pick(std::min(size_.width, WidthOfScreen(screen))), pick(std::min(size_.height, HeightOfScreen(screen)))};
    }

    void moveTo(std::pair<int, int> point)
    {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), point.first, point.second, CurrentTime);
    }

    void button(unsigned number)
    {
        XTestFakeButtonEvent(display_, number, True, CurrentTime);
        XTestFakeButtonEvent(display_, number, False, CurrentTime);
    }

    void drag()
    {
        const unsigned number = pick(2) == 0 ? 2 : 3;
        moveTo(anywhere());
        XTestFakeButtonEvent(display_, number, True, CurrentTime);
        for (int i = 0, steps = 2 + pick(5); i < steps; ++i) {
            moveTo(anywhere());
            XFlush(display_);
            pause(1);
        }
        XTestFakeButtonEvent(display_, number, False, CurrentTime);
    }

    void key()
    {
        // N restarts the game; kept rare so that the other keys get their share of the time.
        static constexpr KeySym keys[] = {XK_Return, XK_r, XK_u, XK_b, XK_h, XK_l, XK_c, XK_Tab, XK_Home, XK_Escape,
                                          XK_Left, XK_Right, XK_Up, XK_Down, XK_w, XK_a, XK_s, XK_d, XK_plus,
                                          XK_minus, XK_KP_Add, XK_KP_Subtract};
        const KeySym symbol = pick(400) == 0 ? XK_n : keys[pick(static_cast<int>(std::size(keys)))];
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        if (code == 0)
            return;
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }

    ::Display* display_;
    Window window_;
    std::mt19937 random_;
    Size size_;
};

int drive(const Options& options, std::vector<char*>& program)
{
    const Display display;
    Child child(program);
    std::optional<Window> window;
    if (!waitFor(child, 120, [&] { return (window = display.namedWindow()).has_value(); })) {
        std::printf("no window; exit code %d\n", child.exitCode().value_or(-1));
        return 1;
    }
    XSetInputFocus(display.get(), *window, RevertToParent, CurrentTime);
    Player player(display.get(), *window, options.seed);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display.get(), *window, &attributes);
    const Size first{attributes.width, attributes.height};
    player.resize(first);
    const auto pointerOff = [&] {
        XTestFakeMotionEvent(display.get(), DefaultScreen(display.get()), first.width + 10, first.height + 10, CurrentTime);
        XFlush(display.get());
    };
    pointerOff();
    // The picture of the first size, once it shows a frame and two grabs a while apart agree.
    std::vector<std::uint32_t> reference;
    const bool settled = waitFor(child, 120, [&] {
        std::vector<std::uint32_t> now = display.picture(*window, first);
        if (!framed(now, first))
            return false;
        pause(300);
        const bool same = now == display.picture(*window, first);
        reference = std::move(now);
        return same;
    });
    if (!settled) {
        std::printf("no steady first picture; exit code %d\n", child.exitCode().value_or(-1));
        return 1;
    }
    for (const Size size : options.sizes) {
        player.resize(size);
        pause(400);
    }
    // Start-up has a peak of its own; this is the highest of what the window's life adds.
    const long startKilobytes = child.residentKilobytes();
    long playKilobytes = startKilobytes;
    for (int i = 0; i < options.soak && !child.exitCode(); ++i) {
        player.act(options.min, options.max);
        pause(1);
        if (i % 16 == 0)
            playKilobytes = std::max(playKilobytes, child.residentKilobytes());
    }
    std::printf("after the %s: %s\n", options.soak ? "events" : "sizes", child.exitCode() ? "ended" : "running");
    // Back at the first size, with the pointer off the window: after sizes alone the first picture
    // must come back; after a game that changed the picture, a frame of that size.
    player.resize(first);
    pointerOff();
    std::vector<std::uint32_t> last;
    const auto drawn = [&] {
        last = display.picture(*window, first);
        return options.soak == 0 ? last == reference : framed(last, first);
    };
    const bool same = waitFor(child, 60, drawn);
    if (!options.out.empty())
        writePicture(options.out, last, first);
    std::printf("drawn again: %s\n", same ? "yes" : "no");
    Atom protocols = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = *window;
    close.xclient.message_type = protocols;
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), *window, False, NoEventMask, &close);
    XFlush(display.get());
    const bool ended = waitFor(child, 60, [] { return false; }) || child.exitCode();
    std::printf("exit code %d\npeak RSS %ld kB\n", ended ? *child.exitCode() : -1, child.peakKilobytes());
    if (options.soak)
        std::printf("RSS after start-up %ld kB, highest while playing %ld kB\n", startKilobytes, playKilobytes);
    return same && ended && *child.exitCode() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        Options options = parseOptions(argc, argv);
        return drive(options, options.program);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelmar-xdrive: %s\n", error.what());
        return 2;
    }
}
