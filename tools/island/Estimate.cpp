/*
 * Plays an island's offers through in simulated time to find when its milestones are reached.
 * EstimatePlay flattens the stages into a land queue and a build queue, has RunOnce play them once
 * per seed, and takes the median of each result. In RunOnce each time step brings floats, then
 * deliveries, the diamond box, purchases and upgrades, all acting on one Player. The steps feed
 * each other: bought tiles widen the island and lengthen the workers' trips, while diamonds from
 * purchases pay for upgrades that speed up supply and fetching.
 */
#include "Estimate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <fmt/format.h>

namespace layout {

namespace {

// The economy's rules (the game's GameMgr, WaveMgr, Worker, BuildObj and
// reward pop-ups), restated for the model.
constexpr double kWaveInterval = 5.0;  // seconds at wave level 0
// At level 5 this gives 5 / (1 + 0.2 x 5) = 2.5 seconds.
constexpr double kWaveStep = 0.2;      // interval = 5 / (1 + 0.2 x level)
constexpr double kWorkerSpeed = 1.5;   // units per second at speed level 0
constexpr double kWorkerSpeedStep = 0.04;
constexpr double kBoxInterval = 60.0;
constexpr int kDeliveryExp = 5;
constexpr double kTimeLimit = 12 * 3600.0;
constexpr double kStep = 0.25;

// A worker's round trip: out to the nearest waiting float (5 units beyond
// the shore, further as the island grows and floats land all round it) and
// back to the shore.
double CycleSeconds(double radius, double speed) {
    return (7.0 + 0.8 * radius) / speed;
}

// `stage` indexes the `bought` and `stageSize` vectors in RunOnce, so it must be a stage of the
// island, and at least 1 for a build offer.
struct Offer {
    int stage;
    bool land;
    Cost cost;
};

struct Player {
    int wood = 10, stone = 10, sand = 5, diamonds = 0;
    int level = 1, exp = 0;
    int wave = 0, speed = 0, workers = 0;
    int floatsEver = 0;

    bool CanPay(const Cost& c) const {
        return wood >= c.wood && stone >= c.stone && sand >= c.sand;
    }
    void Pay(const Cost& c) {
        wood -= c.wood;
        stone -= c.stone;
        sand -= c.sand;
    }
    void AddExp(int n) {
        exp += n;
        // Experience beyond the threshold is dropped, not carried over. Level 1 ends at 160 and
        // pays 20 diamonds.
        if (exp >= level * 40 + 120) {  // the level-up pop-up, taken at once
            diamonds += 5 * level + 15;
            exp = 0;
            ++level;
        }
    }
    void Deliver(std::mt19937& rng) {
        ++floatsEver;
        std::uniform_real_distribution<double> r(0.0, 1.0);
        std::uniform_int_distribution<int> n(0, 9);
        int kind = 0;  // 0 sand, 1 stone, 2 wood: the first five are fixed
        if (floatsEver == 4)
            kind = 1;
        else if (floatsEver == 5)
            kind = 2;
        else if (floatsEver > 5) {
            const double x = r(rng);
            kind = x < 0.6 ? 0 : (x < 0.8 ? 1 : 2);
        }
        // At level 1 a sand float brings 45 to 90, in steps of 5, and the others 40 to 85.
        const int amount = 5 * n(rng) + (kind == 0 ? 35 : 30) * level + 10;
        (kind == 0 ? sand : (kind == 1 ? stone : wood)) += amount;
        AddExp(kDeliveryExp);
    }
    // Buys until the cheaper of the two candidates is out of reach; 1 << 30 stands for an upgrade
    // at its cap. With idle workers the wave price climbs 40, 80, ... 280, so the first worker at
    // 300 comes after seven wave levels.
    void BuyUpgrades(bool workersBusy) {
        for (;;) {
            const int workerPrice = workers < 10 ? 300 + 600 * workers : 1 << 30;
            // Faster waves help only while workers keep up with them.
            const int usefulPrice = workersBusy ? (speed < 50 ? 25 + 45 * speed : 1 << 30)
                                                : (wave < 50 ? 40 + 40 * wave : 1 << 30);
            const int price = std::min(workerPrice, usefulPrice);
            if (diamonds < price)
                return;
            diamonds -= price;
            if (price == workerPrice)
                ++workers;
            else if (workersBusy)
                ++speed;
            else
                ++wave;
        }
    }
};

// One playthrough, fixed by its seed. A milestone not reached within kTimeLimit stays 0.
Estimate RunOnce(const std::vector<Offer>& land, const std::vector<Offer>& build,
                 const std::vector<int>& stageSize, int startTiles, float tileSize, unsigned seed) {
    std::mt19937 rng(seed);
    Player p;
    Estimate e;
    std::size_t nextLand = 0, nextBuild = 0;
    std::vector<int> bought(stageSize.size(), 0);
    int tiles = startTiles;
    double waiting = 1.0;  // the float that waits at the start
    double supply = 1.0;   // the first timed float comes in the first frame
    double work = 0.0, box = 0.0;
    for (double t = 0.0; t < kTimeLimit; t += kStep) {
        // The island is taken as a disc of the same area: 5 tiles of 3 units cover 45, a radius of
        // about 3.8, so a trip at speed level 0 takes about 6.7 seconds.
        const double radius = std::sqrt(tiles * tileSize * tileSize / std::numbers::pi);
        const double speed = kWorkerSpeed + kWorkerSpeedStep * p.speed;
        const double perWorker = kStep / CycleSeconds(radius, speed);
        const double interval = kWaveInterval / (1.0 + kWaveStep * p.wave);
        // Fractions of a float carry over between steps, so a changed interval takes effect at
        // once without losing progress.
        supply += kStep / interval;
        while (supply >= 1.0) {
            supply -= 1.0;
            waiting += 1.0;
        }
        const int workers = 1 + p.workers;
        // The cap keeps idle workers from saving up more than one finished trip each while no
        // float waits.
        work = std::min(work + perWorker * workers, static_cast<double>(workers));
        while (work >= 1.0 && waiting >= 1.0) {
            work -= 1.0;
            waiting -= 1.0;
            p.Deliver(rng);
        }
        box += kStep;
        if (box >= kBoxInterval) {
            box = 0.0;
            p.diamonds += 2 * p.level + 10;
        }
        // Passes repeat until one buys nothing, since a purchase can complete a stage and open the
        // next one's objects. Land goes first in each pass and waits only for its turn in the
        // queue and its price.
        for (bool more = true; more;) {
            more = false;
            if (nextLand < land.size() && p.CanPay(land[nextLand].cost)) {
                p.Pay(land[nextLand].cost);
                ++bought[land[nextLand].stage];
                ++nextLand;
                ++tiles;
                p.AddExp(20);
                p.diamonds += 5;
                more = true;
                if (e.firstBuy == 0)
                    e.firstBuy = t;
            }
            if (nextBuild < build.size()) {
                const Offer& o = build[nextBuild];
                // Objects open once everything in the stage before, land and objects, is bought.
                const bool previousDone = bought[o.stage - 1] == stageSize[o.stage - 1];
                if (previousDone && p.CanPay(o.cost)) {
                    p.Pay(o.cost);
                    ++bought[o.stage];
                    ++nextBuild;
                    p.AddExp(40);
                    p.diamonds += 8;
                    more = true;
                    if (e.firstBuy == 0)
                        e.firstBuy = t;
                }
            }
        }
        // Floats still waiting after the deliveries mean that fetching is the bottleneck, so speed
        // is bought rather than waves.
        p.BuyUpgrades(waiting >= 1.0);
        if (e.stageOne == 0 && stageSize.size() > 1 && bought[1] == stageSize[1])
            e.stageOne = t;
        // The levels are recorded together with the time, after this step's upgrades.
        if (e.landDone == 0 && nextLand == land.size()) {
            e.landDone = t;
            e.level = p.level;
            e.waveLevel = p.wave;
            e.speedLevel = p.speed;
            e.workerLevel = p.workers;
        }
        if (nextLand == land.size() && nextBuild == build.size()) {
            e.allDone = t;
            break;
        }
    }
    return e;
}

}  // namespace

// `runs` must be at least 1, as the median reads an element of the sorted results.
Estimate EstimatePlay(const Island& island, float tileSize, int runs) {
    std::vector<Offer> land, build;
    std::vector<int> stageSize(island.stages.size(), 0);
    for (const Stage& s : island.stages) {
        stageSize[s.stage] = static_cast<int>(s.tiles.size() + s.objects.size());
        if (s.stage == 0)
            continue;
        for (int t : s.tiles)
            land.push_back({s.stage, true, island.tiles[t].cost});
        for (int o : s.objects)
            build.push_back({s.stage, false, island.objects[o].cost});
    }
    const int startTiles =
        island.stages.empty() ? 0 : static_cast<int>(island.stages[0].tiles.size());
    // Start tiles are never offered, so bought[0] stays 0 and matches only a size of 0; otherwise
    // stage 1's objects would never open.
    if (!stageSize.empty())
        stageSize[0] = 0;  // stage 0 is unlocked from the start
    std::vector<Estimate> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(RunOnce(land, build, stageSize, startTiles, tileSize, 1u + i));
    // Each field is sorted on its own, so the result can mix values from different runs. Nine runs
    // give the fifth smallest; an even count gives the upper of the two middle values.
    auto median = [&](auto field) {
        std::vector<double> v;
        for (const Estimate& e : all)
            v.push_back(static_cast<double>(e.*field));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Estimate m;
    m.firstBuy = median(&Estimate::firstBuy);
    m.stageOne = median(&Estimate::stageOne);
    m.landDone = median(&Estimate::landDone);
    m.allDone = median(&Estimate::allDone);
    m.level = static_cast<int>(median(&Estimate::level));
    m.waveLevel = static_cast<int>(median(&Estimate::waveLevel));
    m.speedLevel = static_cast<int>(median(&Estimate::speedLevel));
    m.workerLevel = static_cast<int>(median(&Estimate::workerLevel));
    return m;
}

// 90 gives "90 s", 600 gives "10 min" and 9000 gives "2.5 h".
std::string FormatHours(double seconds) {
    if (seconds < 120)
        return fmt::format("{:.0f} s", seconds);
    if (seconds < 7200)
        return fmt::format("{:.0f} min", seconds / 60);
    return fmt::format("{:.1f} h", seconds / 3600);
}

}  // namespace layout
