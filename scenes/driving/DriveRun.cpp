// Drive runs: the session watching one trip, the headless loop, the report and the all-routes table.
#include "scenes/driving/DriveRun.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <set>
#include <sstream>

#include "driving/Autopilot.h"
#include "driving/AutopilotControls.h"
#include "driving/OpponentDriver.h"
#include "driving/TrafficDriver.h"
#include "driving/TripRecorder.h"
#include "menu/twnmenuh.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "route/gamecounvh.h"
#include "scenes/SceneList.h"
#include "scenes/driving/RouteAutopilot.h"
#include "scenes/driving/ShotMoments.h"
#include "scenes/island/IslandCache.h"
#include "world/RoutePlanner.h"

namespace scenes {

namespace keys = progress::keys;

// Plays one trip in a driving scene, observes it frame by frame and turns the result into a
// TripReport. start() stores the route choice, loads the scene and collects pointers into it;
// watch() must then follow each engine frame, because it records fares, arrival times and the
// end-of-trip panels as they happen. finished() tells the loop when to stop, and report() combines
// the recorded values with the live ones. driveHeadless() wraps one session in its own engine, and
// driveAll() repeats that for a list of codes and prints a table.
struct DriveSession::Impl {
    AutopilotParts parts;
    gamecounvh* fuel = nullptr;
    OpponentDriver* opponent = nullptr;
    std::vector<const TrafficDriver*> traffic;
    std::vector<bd::SceneObject*> checkpoints;
    bd::SceneObject* tripPanel = nullptr;
    bd::SceneObject* gameOverPanel = nullptr;
    std::string terminal, board;
    // fares adds up the rises of the stored earnings, measured against lastEarnings, the value at
    // the previous watched frame.
    float fuelStart = 0.0f, fares = 0.0f, lastEarnings = 0.0f, balanceBefore = 0.0f;
    int experienceBefore = 0;
    // Game seconds from startTime to the opponent's arrival, -1 while there is none.
    double opponentTime = -1.0;
    double playerTime = -1.0;  // game seconds to the player's bus standing in its bay, -1: not yet
    double startTime = 0.0;
    bool tripComplete = false, gameOver = false, started = false;
    std::string panel;
    // The driving scene the drive runs in. Once the player leaves it (the trip-complete or pause
    // panel's buttons, Reload) every pointer above points into a destroyed scene: the drive is over
    // and its report is the one kept last, refreshed every kKeepEvery watched frames.
    const bd::Scene* scene = nullptr;
    // Once this is set, kept answers for the session and the pointers above are no longer
    // followed.
    bool left = false;
    TripReport kept;
    int sinceKept = 0;
    static constexpr int kKeepEvery = 30;
};

DriveSession::DriveSession(bd::Engine& engine, DriveOptions options)
    : engine_(engine), options_(std::move(options)), impl_(std::make_shared<Impl>()) {}

namespace {

bool shown(const bd::SceneObject* o) { return o && o->activeInHierarchy(); }

// The shown text of an element: its own label, or the shown labels under it.
std::string labelText(bd::Scene& scene, const std::string& name) {
    bd::SceneObject* o = scene.find(name);
    if (!o) return "";
    // A label on the element itself wins, even an empty one; its children are then not read.
    if (auto* t = o->getComponent<bd::Text>()) return t->text;
    std::string text;
    // Direct children that are active by their own flag are joined with single spaces in the
    // scene's object order: "A" and "B" give "A B".
    for (const auto& child : scene.objects())
        if (child->parent() == o && child->activeSelf())
            if (auto* t = child->getComponent<bd::Text>()) text += (text.empty() ? "" : " ") + t->text;
    return text;
}

}  // namespace

bool DriveSession::start() {
    // What the menu stores when a route and the time of day are picked.
    bd::PrefStore& prefs = engine_.prefs();
    progress::set(prefs, keys::daytext, options_.night ? 2 : 1);
    progress::set(prefs, keys::routeName, options_.code);
    // Read before the scene loads, while the balance and earnings are read after its first frame.
    // A change made by the start routines therefore shows in the experience difference but not in
    // the money figures.
    impl_->experienceBefore = progress::get(prefs, keys::exprVal);
    if (!engine_.loadSceneNow(kDrivingScene)) return false;
    bd::Scene& scene = engine_.scene();
    engine_.frame(0.0);  // start routines: route board (opens the route), fuel top-up, lamps
    // Has to follow the zero-length frame above, since the autopilot needs the route already laid
    // out.
    impl_->parts = attachAutopilot(scene, options_.autopilot);
    Impl& s = *impl_;
    s.fuel = scene.findFirstActive<gamecounvh>();
    s.fuelStart = s.fuel ? s.fuel->fuelValSampl : 0.0f;
    s.balanceBefore = progress::get(prefs, keys::moneycoun);
    s.lastEarnings = progress::get(prefs, keys::moneyern);
    s.opponent = scene.findFirstActive<OpponentDriver>();
    for (const TrafficDriver* t : scene.findAll<TrafficDriver>()) s.traffic.push_back(t);
    // Zero point of the trip times and of the time limit.
    s.startTime = engine_.time().time();
    s.tripPanel = scene.find("tripComplete");
    s.gameOverPanel = scene.find("gameOverPanel");
    if (bd::SceneObject* b = scene.find("routeBoardFront"))
        if (auto* t = b->getComponent<bd::TextMesh>()) s.board = t->text;
    // The terminal's name comes from planning the route again on the island's data, not from the
    // scene's panel, so report() can compare the two.
    if (const Island* island = loadedIsland()) {
        const world::World& w = island->world;
        const world::RouteEntry* row = w.route(options_.code);
        // A code with no row of its own is planned with the fallback entry.
        const world::RoutePlan plan = world::planRoute(w, row ? *row : w.fallback);
        if (plan.reached) {
            const world::Terminal& t = w.whelRod.at(std::size_t(plan.object)).terminals.at(std::size_t(plan.terminal));
            // A negative place index means the terminal has no named place; its id is used
            // instead.
            s.terminal = t.place >= 0 ? w.places.at(std::size_t(t.place)).name : t.id;
        }
        // The route object's checkpoints are kept whether active or not. report() later counts the
        // inactive ones as taken, so this list has to hold them from the start.
        if (bd::SceneObject* route = scene.find("whelRod" + std::to_string(plan.object)); route && route->activeSelf())
            for (const auto& o : scene.objects())
                if (o->parent() == route && o->name == "checkpoint") s.checkpoints.push_back(o.get());
    }
    s.scene = &scene;
    s.started = true;
    return true;
}

// Call once after each engine frame. The order inside matters: the scene check comes before any
// stored pointer is used, and the panel check before tripDone(), which reads its result.
void DriveSession::watch() {
    Impl& s = *impl_;
    if (!s.started || s.left) return;
    // Compares addresses without following s.scene, which may already point to a destroyed scene.
    if (&engine_.scene() != s.scene) {
        s.left = true;
        // A trip already kept as reached stays reached; otherwise the kept report, up to 29
        // watched frames old, gets this reason.
        if (!s.kept.terminalReached) s.kept.why = "the player left the driving scene";
        // The shot moments were built on the old scene and its autopilot, so they go with it.
        shots_.reset();
        shotDue_.clear();
        return;
    }
    bd::Scene& scene = engine_.scene();
    const float earnings = progress::get(engine_.prefs(), keys::moneyern);
    // A fall in the stored earnings moves the baseline and takes nothing off the fares: 100, 130,
    // 0, 20 adds 30 and 20, giving 50.
    if (earnings > s.lastEarnings) s.fares += earnings - s.lastEarnings;
    s.lastEarnings = earnings;
    // Latched at first sight, so hiding the panel later does not undo the trip's end. The panel's
    // text is read at this moment too.
    if (!s.tripComplete && shown(s.tripPanel)) {
        s.tripComplete = true;
        s.panel = labelText(scene, "tripRoute");
        s.sinceKept = Impl::kKeepEvery;  // the report at the trip's end is kept at once
    }
    if (shown(s.gameOverPanel)) s.gameOver = true;
    // The opponent's run ends in its bay, where it is taken off the road.
    if (s.opponentTime < 0.0 && s.opponent && (s.opponent->arrived() || !s.opponent->object().activeInHierarchy()))
        s.opponentTime = engine_.time().time() - s.startTime;
    // Uses tripComplete as set above, so a panel that appears in this frame can count as the
    // arrival in the same frame.
    if (s.playerTime < 0.0 && tripDone()) s.playerTime = engine_.time().time() - s.startTime;
    if (const Autopilot* ap = s.parts.autopilot) {
        // Makes a moment last one watched frame: 0 is not yet, 1 is now, 2 is past. A door open
        // from frame 10 to 50 gives 1 at frame 10 and 2 from frame 11 on, and a later opening does
        // not raise it again.
        auto raise = [](int& flag, bool now) { flag = flag == 0 && now ? 1 : flag == 1 ? 2 : flag; };
        raise(doorShot_, ap->state() == Autopilot::State::Boarding && ap->controls && ap->controls->doorOpen());
        raise(gasShot_,
              ap->state() == Autopilot::State::Refuelling || (ap->controls && ap->controls->refuelPanelShown()));
        raise(terminalShot_, ap->arrived());
    }
    // Replaced at each watched frame, so a due shot must be picked up before the next call.
    shotDue_ = shots_ ? shots_->afterFrame(engine_.time().time()) : std::string();
    if (++s.sinceKept >= Impl::kKeepEvery) {
        s.sinceKept = 0;
        // The wall time is not known here; report() fills it in when it hands out the kept copy.
        s.kept = report(0.0);
    }
}

void DriveSession::watchForShots() {
    // Needs a successful start() first, which supplies both the scene and the autopilot; before
    // that the call does nothing.
    if (impl_->started) shots_ = std::make_shared<ShotMoments>(engine_.scene(), impl_->parts.autopilot, options_.night);
}

std::vector<std::string> DriveSession::shotsMissing() const {
    // The list is also empty when shots were never asked for or the player has left the scene.
    return shots_ ? shots_->missing() : std::vector<std::string>{};
}

bool DriveSession::tripDone() const {
    const Impl& s = *impl_;
    if (s.left) return s.kept.terminalReached;
    const Autopilot* ap = s.parts.autopilot;
    // With an autopilot, arriving is not enough: the doors must be shut again and the trip panel
    // must have been seen. The panel is not waited for when the route object is not open.
    if (ap) return ap->arrived() && (s.tripComplete || !s.parts.routeObjectOpen) && !ap->controls->doorOpen();
    return s.tripComplete;
}

bool DriveSession::finished() const {
    const Impl& s = *impl_;
    // A session that did not start counts as finished, so a loop on this method ends at once.
    if (!s.started || s.left) return true;
    if (s.gameOver) return true;
    const double now = engine_.time().time() - s.startTime;
    // Checked before the wait for the rival, so the limit also caps that wait.
    if (now >= options_.timeLimit) return true;
    if (s.playerTime < 0.0) return false;
    // With the player's bus in its bay the scene runs on while the rival is still on its way, as it
    // does in a window: the rival's time is known on every route, and its arrival beside a standing
    // bus is driven too. A rival twice as slow as the player is waited for no longer.
    const bool rivalOnItsWay = options_.waitForRival && s.opponent && s.opponentTime < 0.0 &&
                               s.opponent->object().activeInHierarchy();
    // The wait ends at twice the player's time plus a minute: a player in the bay at 200 s waits
    // for a rival until 460 s at the latest.
    return !rivalOnItsWay || now >= 2.0 * s.playerTime + 60.0;
}

// Can be called in mid-drive, as watch() does to refresh the kept copy; it reads the session's
// state and leaves it unchanged.
TripReport DriveSession::report(double wallSeconds) const {
    const Impl& s = *impl_;
    if (s.left) {
        // After the player has left, the scene's objects must not be read, so the kept figures
        // stand and the wall time alone is replaced.
        TripReport r = s.kept;
        r.wallTime = wallSeconds;
        return r;
    }
    TripReport r;
    r.code = options_.code;
    r.board = s.board;
    r.terminal = s.terminal;
    r.panel = s.panel;
    const Autopilot* ap = s.parts.autopilot;
    // Without an autopilot there is no arrival to ask about, so the trip panel stands in for it.
    const bool inBay = ap ? ap->arrived() : s.tripComplete;
    // The trip must end at the route's own stand: a panel naming another one is a trip ended early.
    const bool rightStand = !s.tripComplete || s.panel.find(s.terminal) != std::string::npos;
    r.terminalReached = inBay && (s.tripComplete || !s.parts.routeObjectOpen) && rightStand;
    // The first reason that fits is given, so a trip ended at another stand is named as such even
    // if the fuel ran out as well.
    if (!r.terminalReached) {
        if (!rightStand)
            r.why = "the trip ended at another stand (" + s.panel + ")";
        else if (s.gameOver)
            r.why = "game over - no fuel";
        else if (!s.started)
            r.why = "the driving scene did not load";
        else if (inBay)
            r.why = "in the bay but no trip end";
        else if (engine_.time().time() - s.startTime >= options_.timeLimit)
            r.why = "time limit";
        else
            r.why = "the drive ended on the way";
    }
    r.driveTime = engine_.time().time() - s.startTime;
    // Stops at the player's arrival, while driveTime runs on through the wait for the rival: in
    // the bay at 200 s and ended at 260 s gives 200 and 260.
    r.gameTime = s.playerTime >= 0.0 ? s.playerTime : r.driveTime;
    r.wallTime = wallSeconds;
    // Served as the stops themselves count it, whoever drove.
    r.stopsPlanned = int(s.parts.stops.size());
    for (const conbush* stop : s.parts.stops) r.stopsServed += stop->busloadh == 1 ? 1 : 0;
    r.fares = s.fares;
    bd::PrefStore& prefs = engine_.prefs();
    r.playerCheckpoints = progress::get(prefs, keys::exprCou);
    int taken = 0;
    for (const bd::SceneObject* c : s.checkpoints) taken += c->activeSelf() ? 0 : 1;
    // Checkpoints that went inactive and were not counted for the player are put down to the
    // opponent: 7 gone with 4 for the player leaves 3. The lower bound keeps the result from going
    // negative when the player's count is the larger.
    r.opponentCheckpoints = std::max(0, taken - r.playerCheckpoints);
    r.opponentTime = s.opponentTime;
    r.fuelStart = s.fuelStart;
    if (s.fuel) {
        r.fuelBurnt = s.fuel->minhVal;
        // What was bought is the change in the tank plus what was burnt: from 50 to 70 with 30
        // burnt means 50 bought.
        r.fuelBought = s.fuel->fuelValSampl - s.fuelStart + r.fuelBurnt;
    }
    r.experienceBefore = s.experienceBefore;
    r.experienceAfter = progress::get(prefs, keys::exprVal);
    r.balanceBefore = s.balanceBefore;
    r.balanceAfter = progress::get(prefs, keys::moneycoun);
    // Without a recorder the distance, collisions and hash keep the report's initial values.
    if (const TripRecorder* rec = s.parts.recorder) {
        r.distance = rec->distance();
        r.collisions = rec->collisions();
        r.firstHit = rec->firstHit();
        r.hash = rec->hash();
    }
    for (const TrafficDriver* t : s.traffic) r.trafficContacts += t->trafficContacts();
    return r;
}

namespace {
double cpuSeconds() {
    // This clock adds up the time of all the process's threads, so it can run faster than the wall
    // clock. Its absolute value does not matter here; the caller takes a difference.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

TripReport driveHeadless(const DriveOptions& options, const std::string& dataDir, std::ostream& out) {
    bd::Engine engine(bd::EngineConfig{.dataDir = dataDir, .echoLog = false, .nobodyWatches = true});
    // The scenes must be registered before start(), which loads one of them by name.
    registerScenes(engine.scenes());
    DriveSession session(engine, options);
    const bool started = session.start();
    // The wall time counts the drive, not the loading of the island and the scene.
    const auto began = std::chrono::steady_clock::now();
    const double cpuBegan = cpuSeconds();
    // Five fixed steps a frame (a tenth of a second, like a slow machine): the controls are pressed at
    // every step, and the frame's own work is done a fifth as often.
    const double frame = 5.0 * engine.time().fixedDeltaTime();
    // A failed start skips the loop but still gives a printed report with its reason.
    if (started)
        while (!session.finished()) {
            engine.frame(frame);
            // Follows the frame directly, so nothing that lasts a single frame goes unseen.
            session.watch();
        }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The engine must still be alive here, since report() reads the scene, the clock and the
    // stored progress.
    TripReport r = session.report(wall);
    r.cpuTime = cpuSeconds() - cpuBegan;
    printTripReport(r, out, &engine);
    return r;
}

void printTripReport(const TripReport& r, std::ostream& out, bd::Engine* logTo) {
    // The text is built in a stream of its own, which keeps the number format of `out` untouched
    // and lets the same text go to the log.
    std::ostringstream t;
    t << std::fixed << std::setprecision(1);
    auto hex = [](std::uint64_t v) {
        std::ostringstream h;
        // Padded to 16 digits so hashes line up: 255 becomes 00000000000000ff.
        h << std::hex << std::setw(16) << std::setfill('0') << v;
        return h.str();
    };
    // Precision sticks to the stream, so it is set back to 1 after the wall time line. CPU seconds
    // are rounded to hundredths by adding a half before the cut: 12.346 becomes 1235 hundredths
    // and prints as 12.35. That line is left out when no CPU time was measured.
    t << "trip report\n"
      << "  route:               " << r.code << " \"" << r.board << "\"\n"
      << "  terminal:            " << r.terminal << (r.terminalReached ? " - reached" : " - not reached: " + r.why)
      << "\n"
      << "  trip-complete panel: " << (r.panel.empty() ? "(not shown)" : r.panel) << "\n"
      << "  distance driven:     " << r.distance / 1000.0 << " km\n"
      << "  game time:           " << r.gameTime << " s\n"
      << "  wall time:           " << std::setprecision(2) << r.wallTime << " s (" << std::setprecision(0)
      << r.speedRatio() << "x real time)\n"

      << std::setprecision(1)
      << (r.cpuTime > 0 ? "  cpu time:            " + std::to_string(int(r.cpuTime * 100 + 0.5) / 100.0).substr(0, 5) +
                              " s (" + std::to_string(int(r.gameTime / r.cpuTime)) + "x real time per CPU second)\n"
                        : std::string())
      << "  stops served:        " << r.stopsServed << " of " << r.stopsPlanned << ", fares Rs " << r.fares << "\n"
      << "  checkpoints:         player " << r.playerCheckpoints << ", opponent " << r.opponentCheckpoints << "\n"
      << "  opponent's time:     "
      << (r.opponentTime < 0 ? std::string("not at its bay") : std::to_string(int(r.opponentTime)) + " s") << "\n"
      << "  fuel:                start " << r.fuelStart << ", burnt " << r.fuelBurnt << ", bought " << r.fuelBought
      << "\n"
      << "  experience:          " << r.experienceBefore << " -> " << r.experienceAfter << "\n"
      << "  balance:             Rs " << r.balanceBefore << " -> Rs " << r.balanceAfter << "\n"
      << "  collisions:          " << r.collisions << (r.firstHit.empty() ? "" : " (first: " + r.firstHit + ")") << "\n"
      << "  traffic contacts:    " << r.trafficContacts << " (traffic with traffic)\n"
      << "  trip hash:           " << hex(r.hash) << "\n";
    out << t.str();
    if (logTo) {
        std::istringstream lines(t.str());
        // The log takes one line at a time, without the line breaks.
        for (std::string line; std::getline(lines, line);) logTo->log().line(line);
    }
}

std::vector<std::string> allDriveCodes() {
    std::vector<std::string> codes;
    std::set<std::string> seen;
    // Keeps the menu's order and drops repeated codes, so a route listed twice is driven once.
    for (const twnmenuh::Route& r : twnmenuh::routes())
        if (seen.insert(std::string(r.code)).second) codes.emplace_back(r.code);
    codes.push_back("r0");
    // A code without a row of its own makes start() plan with the fallback entry, so the run
    // covers more than the menu's routes.
    codes.push_back("no-such-route");
    return codes;
}

// Drives the codes one after another, each with its own engine and profile folder, and returns 0
// if all of them were ok, otherwise 1.
int driveAll(const DriveOptions& options, const std::string& dataDir, std::ostream& out) {
    const std::filesystem::path root = std::filesystem::path(dataDir) / "drive-all";
    int good = 0, collisions = 0, trafficContacts = 0;
    std::vector<TripReport> reports;
    // Takes the full trip reports, so that `out` shows just the table.
    std::ostringstream quiet;
    // The column widths here must match those of the rows printed in the loop below.
    out << std::left << std::setw(15) << "code" << std::setw(23) << "board" << std::setw(14) << "terminal" << std::right
        << std::setw(8) << "km" << std::setw(8) << "game s" << std::setw(8) << "opp s" << std::setw(6) << "/opp"
        << std::setw(7) << "stops" << std::setw(8) << "cp p/o" << std::setw(8) << "fares" << std::setw(6) << "fuel+"
        << std::setw(6) << "hits" << std::setw(6) << "t-t" << std::setw(8) << "x real"
        << "  result\n";
    double game = 0.0, wall = 0.0, slowest = 0.0;
    int opponentFirst = 0;
    for (const std::string& code : allDriveCodes()) {
        // A fresh profile for each route: the store of a previous run is cleared first.
        const std::filesystem::path profile = root / code;
        std::error_code ec;
        // The error_code forms do not throw on a file system error, so the sweep goes on to the
        // drive either way.
        std::filesystem::remove_all(profile, ec);
        std::filesystem::create_directories(profile, ec);
        // A copy, so the other options stay the same for all routes while the code changes.
        DriveOptions o = options;
        o.code = code;
        const TripReport r = driveHeadless(o, profile.string(), quiet);
        // Sums the whole drive, including the wait for the rival, because the wall time it is
        // divided into below covers that wait too.
        game += r.driveTime;
        wall += r.wallTime;
        good += r.ok() ? 1 : 0;
        collisions += r.collisions;
        trafficContacts += r.trafficContacts;
        // The largest ratio of the player's time to the opponent's, over routes where the opponent
        // arrived: 300 s against 200 s gives 1.5.
        if (r.opponentTime > 0) slowest = std::max(slowest, r.gameTime / r.opponentTime);
        opponentFirst += r.opponentTime > 0 && r.opponentTime < r.gameTime ? 1 : 0;
        // Joined into one string first, so that the column width pads the pair as a single cell.
        std::ostringstream stops;
        stops << r.stopsServed << "/" << r.stopsPlanned;
        std::ostringstream checkpoints;  // taken by the player / by the opponent
        checkpoints << r.playerCheckpoints << "/" << r.opponentCheckpoints;
        // Names are cut one character short of their column, 22 in 23 and 13 in 14, so a long one
        // still leaves a gap.
        out << std::left << std::setw(15) << code << std::setw(23) << r.board.substr(0, 22) << std::setw(14)
            << r.terminal.substr(0, 13) << std::right << std::fixed << std::setprecision(2) << std::setw(8)
            << r.distance / 1000.0 << std::setprecision(0) << std::setw(8) << r.gameTime;
        // A rival that did not reach its bay: no time of its own ("-").
        if (r.opponentTime > 0)
            out << std::setw(8) << r.opponentTime << std::setw(6) << std::setprecision(2)
                << r.gameTime / r.opponentTime;
        else
            out << std::setw(8) << "-" << std::setw(6) << "-";
        // A failed row that did reach its terminal is put down to missed stops, since the report
        // gives no reason of its own in that case.
        out << std::setprecision(0) << std::setw(7) << stops.str() << std::setw(8) << checkpoints.str() << std::setw(8)
            << r.fares << std::setw(6) << r.fuelBought << std::setw(6) << r.collisions << std::setw(6)
            << r.trafficContacts << std::setw(8) << r.speedRatio() << "  "
            << (r.ok() ? "ok" : "FAILED: " + (r.terminalReached ? std::string("stops missed") : r.why)) << "\n";
    }
    const std::size_t total = allDriveCodes().size();
    out << good << " / " << total << " routes reached their terminal with every stop served; " << collisions
        << " collisions; " << trafficContacts << " traffic contacts among themselves; the opponent in its bay first on "
        << opponentFirst << " (at most " << std::fixed << std::setprecision(2) << slowest << " times its time); "
        << std::fixed << std::setprecision(0) << game << " s of game time in " << std::setprecision(1) << wall << " s ("
        << std::setprecision(0) << (wall > 0 ? game / wall : 0.0) << "x real time)\n";
    return good == int(total) ? 0 : 1;
}

}  // namespace scenes
