// The operation on the built-in world played through the client's input, twice from the same
// files and seed: every message, the combat log and every unit come out the same.
#include "Client.h"
#include "SyntheticInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

namespace kelmar {
namespace {

const std::filesystem::path data = KELMAR_DATA_DIR;

std::unique_ptr<Client> startGame()
{
    auto client = std::make_unique<Client>(Map::load(data / "world.json"), std::vector<City>{});
    client->army = Army::load(client->gameMap(), data / "units.json");
    client->battle = Battle::load(client->gameMap(), client->army, data / "battles.json");
    client->keepOperationStart();
    client->updateHover();
    return client;
}

std::size_t bridges(const Map& map)
{
    return static_cast<std::size_t>(
        std::count_if(map.rivers().begin(), map.rivers().end(), [](const RiverEdge& e) { return e.bridge; }));
}

// Everything a player can see of the game's state, one line per unit and per log line.
std::string state(const Client& client)
{
    std::ostringstream out;
    for (const Unit& u : client.army.units())
        out << u.id << " " << u.position.q << "," << u.position.r << " s" << u.strength << " a" << u.ammo
            << " m" << u.remaining << (u.moved ? " moved" : "") << (u.attacked ? " attacked" : "") << "\n";
    out << client.battle->status() << " outcome " << static_cast<int>(client.battle->outcome()) << "\n";
    for (const std::string& line : client.battle->log())
        out << line << "\n";
    out << "bridges " << bridges(client.map) << "\n";
    return out.str();
}

// Plays a fixed policy through synthetic mouse and keyboard events and writes down every
// answer of the game.
class Player {
public:
    explicit Player(Client& client) : client_(client) {}

    // Builds a bridge at the nearest open river spot near the unit, then plays the rounds:
    // each Blue unit attacks what it can reach, else closes in on the nearest Red unit first.
    void playPhase(int unitNearBridge, int rounds)
    {
        buildBridgeNear(unitNearBridge);
        for (int round = 0; round < rounds && !client_.battle->finished(); ++round) {
            for (const int id : blueIds()) {
                if (!client_.army.find(id) || client_.battle->finished())
                    continue;
                selectFromList(id);
                if (!attackFrom(id) && closeIn(id))
                    attackFrom(id);
            }
            key(SDLK_RETURN);
            note("turn");
        }
        transcript += state(client_);
    }

    void key(SDL_Keycode symbol) { test::press(client_, symbol); }

    std::string transcript;
    int moves = 0;
    int attacks = 0;
    int bridgesBuilt = 0;

private:
    void note(const char* action) { transcript += std::string(action) + ": " + client_.movementMessage + "\n"; }

    void mouseTo(Point p) { test::mouseTo(client_, p); }
    void click(Point p) { test::click(client_, p); }

    Point screenOf(Hex h) const { return client_.camera.toScreen(client_.gameWorld(h)); }

    std::vector<int> blueIds() const
    {
        std::vector<int> ids;
        for (const Unit& u : client_.army.units())
            if (u.side == 0)
                ids.push_back(u.id);
        return ids;
    }

    void selectFromList(int id)
    {
        const auto& units = client_.army.units();
        const auto row = std::find_if(units.begin(), units.end(), [&](const Unit& u) { return u.id == id; }) -
                         units.begin();
        click({client_.width - 200.0, 285.0 + 14.0 + 31.0 * static_cast<double>(row)});
        ASSERT_EQ(client_.selectedUnit, id);
    }

    int distanceToRed(Hex h) const
    {
        int best = std::numeric_limits<int>::max();
        for (const Unit& u : client_.army.units())
            if (u.side == 1)
                best = std::min(best, distance(h, u.position));
        return best;
    }

    bool attackFrom(int id)
    {
        for (const Unit& target : client_.army.units()) {
            if (target.side != 1 || !client_.battle->preview(client_.gameMap(), client_.army, id, target.id).legal)
                continue;
            click(screenOf(target.position));
            note("attack");
            const Unit* attacker = client_.army.find(id);
            attacks += !attacker || attacker->attacked;
            return true;
        }
        return false;
    }

    // Moves to the reachable field nearest to a Red unit, the cheapest and then the first of those.
    bool closeIn(int id)
    {
        const Unit& unit = *client_.army.find(id);
        std::optional<Hex> best;
        auto rank = [&](Hex h) { return std::make_pair(distanceToRed(h), client_.range.at(h).cost); };
        for (const auto& [h, node] : client_.range) {
            const Point p = screenOf(h);
            if (h == unit.position || !client_.onMap(p) || client_.unitAt(p))
                continue;
            if (!best || rank(h) < rank(*best))
                best = h;
        }
        if (!best || distanceToRed(*best) >= distanceToRed(unit.position))
            return false;
        click(screenOf(*best));
        note("move");
        moves += client_.army.find(id)->position == *best;
        return true;
    }

    // Tries the open river spots of the game grid nearest to the unit until one takes a bridge.
    void buildBridgeNear(int id)
    {
        const Map& grid = client_.gameMap();
        const Point origin = client_.gameWorld(client_.army.find(id)->position);
        std::vector<std::pair<double, Point>> spots;
        for (const RiverEdge& edge : grid.rivers()) {
            if (edge.bridge || grid.at(edge.a).terrain == Terrain::Water || grid.at(edge.b).terrain == Terrain::Water)
                continue;
            const Point a = client_.gameWorld(edge.a);
            const Point b = client_.gameWorld(edge.b);
            const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
            spots.emplace_back(std::hypot(middle.x - origin.x, middle.y - origin.y), middle);
        }
        std::sort(spots.begin(), spots.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        key(SDLK_b);
        for (std::size_t i = 0; i < std::min<std::size_t>(spots.size(), 10); ++i) {
            client_.centerOn(spots[i].second, 18.0);
            const Point p = client_.camera.toScreen(spots[i].second);
            mouseTo(p);
            click(p);
            note("bridge");
            if (client_.movementMessage == "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden") {
                ++bridgesBuilt;
                break;
            }
        }
        key(SDLK_b);
    }

    Client& client_;
};

struct Game {
    std::string transcript;
    int moves = 0;
    int attacks = 0;
    int bridgesBuilt = 0;
};

// Two phases with a restart between them; the restart reloads the same seed, so the second
// phase must repeat the first.
Game play()
{
    const std::unique_ptr<Client> client = startGame();
    const std::string start = state(*client);
    Player player(*client);
    player.playPhase(1, 3);
    const std::string first = player.transcript;
    EXPECT_NE(state(*client), start);

    player.key(SDLK_n);
    EXPECT_EQ(client->selectedUnit, 1);
    EXPECT_EQ(state(*client), start);
    player.transcript.clear();
    player.playPhase(1, 3);
    EXPECT_EQ(player.transcript, first);
    return {first + player.transcript, player.moves, player.attacks, player.bridgesBuilt};
}

TEST(Replay, TheSameInputsGiveTheSameGame)
{
    const Game once = play();
    const Game again = play();
    EXPECT_EQ(once.transcript, again.transcript);
    // The game went somewhere: both phases moved, fought and built.
    EXPECT_GE(once.moves, 6);
    EXPECT_GE(once.attacks, 2);
    EXPECT_EQ(once.bridgesBuilt, 2);
    EXPECT_NE(once.transcript.find("RUNDE 4/12 - BLAU"), std::string::npos) << once.transcript;
}

}  // namespace
}  // namespace kelmar
