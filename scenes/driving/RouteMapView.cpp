// Route map drawing: world to area coordinates, clipping to the area, rectangles from the pool.
#include "scenes/driving/RouteMapView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "route/begencarh.h"
#include "route/conbush.h"

namespace {

using bd::Vec2;
using bd::Vec4;

const Vec4 kLand{0.80f, 0.86f, 0.66f, 1};
const Vec4 kRoad{0.55f, 0.55f, 0.55f, 1};
const Vec4 kRoute{0.95f, 0.55f, 0.08f, 1};
const Vec4 kPlayer{0.12f, 0.35f, 0.95f, 1};
const Vec4 kRival{0.85f, 0.12f, 0.12f, 1};
const Vec4 kOpen{0.98f, 0.85f, 0.1f, 1};
const Vec4 kServed{0.15f, 0.65f, 0.25f, 1};
const Vec4 kWaiting{0.98f, 0.98f, 0.98f, 1};
const Vec4 kStation{0.55f, 0.2f, 0.7f, 1};
// Doubles as the dark rim under stop and checkpoint marks, so a change here recolours those too.
const Vec4 kTerminal{0.1f, 0.1f, 0.12f, 1};

// Land fill rows, reference pixels.
constexpr float kRow = 4.0f;

// Liang-Barsky: cuts segment a-b to the box lo..hi; false when nothing is left.
bool clip(Vec2& a, Vec2& b, Vec2 lo, Vec2 hi) {
    // t0 to t1 is the stretch of the segment still inside, narrowed by one side of the box at a
    // time: left, right, bottom, top. With a (-10, 5), b (10, 5) and a box from (0, 0) to (100,
    // 100), the left side gives t = -10 / -20 = 0.5, so the piece kept runs from (0, 5) to (10,
    // 5).
    float t0 = 0.0f, t1 = 1.0f;
    const Vec2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: there is no crossing to divide for, so the segment is either
        // wholly beyond the side or unaffected by it.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the old a, which the next line overwrites.
    const Vec2 start = a;
    a = start + d * t0;
    b = start + d * t1;
    return true;
}

}  // namespace

// Later children draw over earlier ones and rect() hands pieces out in this order, so the order of
// drawing calls is the order of layering.
void RouteMapView::makePool(bd::Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        auto& o = scene.createObject("mapPiece", &object());
        Piece p;
        p.object = &o;
        p.rect = &o.addComponent<bd::RectTransform>();
        p.rect->place({0, 0}, {0, 0}, {1, 1});
        p.image = &o.addComponent<bd::Image>();
        // Touches pass through the pieces to the panel beneath, which the minimap needs for its
        // tap.
        p.image->raycastTarget = false;
        o.setActive(false);
        pool_.push_back(p);
    }
}

const RouteMapView::RouteObjectMap* RouteMapView::activeRoute() const {
    for (const RouteObjectMap& r : routeObjects)
        if (r.object && r.object->activeInHierarchy()) return &r;
    return nullptr;
}

// The pointer refers into routeObjects, so it lasts only while that list is left unchanged.
const std::vector<Vec2>* RouteMapView::activePath() const {
    const RouteObjectMap* r = activeRoute();
    if (!r || r->paths.empty()) return nullptr;
    const std::string code = progress::get(prefs(), progress::keys::routeName);
    for (const auto& [c, path] : r->paths)
        if (c == code) return &path;
    // The saved code matches none of this object's paths: its first path stands in.
    return &r->paths.front().second;
}

// Bus heading east, turn_ is 90 degrees; at 3.5 metres per pixel a point 35 m east gives d = (10,
// 0), which turns to (0, 10): ten pixels above the centre, straight ahead.
Vec2 RouteMapView::toArea(Vec2 world) const {
    const Vec2 d = (world - centre_) / scale_;
    const float c = std::cos(turn_), s = std::sin(turn_);
    return areaSize * 0.5f + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

bool RouteMapView::onRoute(Vec2 world) const {
    const auto* path = activePath();
    // With no path to measure against, no mark is filtered out.
    if (!path || path->empty()) return true;
    const float reach2 = markerReach * markerReach;
    for (std::size_t i = 0; i + 1 < path->size(); ++i) {
        const Vec2 a = (*path)[i], ab = (*path)[i + 1] - a;
        // Nearest point of the leg, held between its ends; the tiny floor avoids dividing by zero
        // when two waypoints coincide.
        const float t = std::clamp(glm::dot(world - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        const Vec2 d = world - (a + ab * t);
        if (glm::dot(d, d) <= reach2) return true;
    }
    return false;
}

// A positive margin widens the area, a negative one shrinks it.
bool RouteMapView::inside(Vec2 p, float margin) const {
    return p.x >= -margin && p.y >= -margin && p.x <= areaSize.x + margin && p.y <= areaSize.y + margin;
}

void RouteMapView::update() {
    if (engine().config().nobodyWatches) return;  // the map is only ever looked at
    // Unscaled time keeps the redraw rate independent of the game's time scale. The counter starts
    // huge, so the first update draws at once.
    sinceRedraw_ += time().unscaledDeltaTime();
    if (sinceRedraw_ < refreshSeconds) return;
    redraw();
}

void RouteMapView::fitView() {
    turn_ = 0.0f;
    if (followPlayer) {
        scale_ = metresPerPixel;
        if (player) {
            centre_ = Vec2(player->position().x, player->position().z);
            const bd::Vec3 f = player->forward();
            turn_ = std::atan2(f.x, f.z);  // heading clockwise from north: turn the map back by it
        }
        return;
    }
    // Set only once a path was found: until then each redraw refits round the roads, afterwards
    // view and title stay fixed.
    if (fitted_) return;
    // Round the chosen route and the bus, or round every road when there is no route.
    Vec2 lo(1e9f), hi(-1e9f);
    auto take = [&](Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    if (const auto* path = activePath()) {
        for (Vec2 p : *path) take(p);
        fitted_ = true;
        if (title) {
            const std::string code = progress::get(prefs(), progress::keys::routeName);
            title->text = "Route map";
            for (const auto& [c, board] : boards)
                if (c == code) title->text += "  -  " + board;
        }
    } else {
        for (const auto& r : roads)
            for (Vec2 p : r) take(p);
    }
    if (player) take(Vec2(player->position().x, player->position().z));
    // No point was taken, so the bounds are still inverted; the previous centre and scale stay.
    if (lo.x > hi.x) return;
    const Vec2 span = glm::max(hi - lo, Vec2(200.0f));
    centre_ = (lo + hi) * 0.5f;
    // The tighter axis decides, plus 15% of margin. A span of 4080 by 960 m in a 408 by 192 area
    // gives 10 and 5, hence 11.5 metres per pixel.
    scale_ = std::max(span.x / areaSize.x, span.y / areaSize.y) * 1.15f;
}

// fitView() must come first, since toArea() uses what it sets. Drawing runs from the bottom layer
// up, so if the pool runs out the buses and marks are the first to go missing.
void RouteMapView::redraw() {
    sinceRedraw_ = 0.0f;
    used_ = 0;
    fitView();
    fillLand();
    for (const auto& r : roads) drawLine(r, kRoad, 2.0f);
    if (const auto* path = activePath()) drawLine(*path, kRoute, 4.0f);
    drawMarkers();
    if (const RouteObjectMap* r = activeRoute(); r && r->rival && r->rival->activeInHierarchy())
        drawBus(r->rival->transform(), kRival, followPlayer);
    if (player) drawBus(*player, kPlayer, false);
    // Pieces the previous redraw used and this one did not would otherwise linger.
    for (std::size_t i = std::size_t(used_); i < pool_.size(); ++i)
        if (pool_[i].object->activeSelf()) pool_[i].object->setActive(false);
}

void RouteMapView::fillLand() {
    if (coast.size() < 3) return;
    std::vector<Vec2> poly;
    poly.reserve(coast.size());
    for (Vec2 p : coast) poly.push_back(toArea(p));
    std::vector<float> xs;
    for (float y = kRow * 0.5f; y < areaSize.y; y += kRow) {
        xs.clear();
        // j starts at the last point, which closes the outline.
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const Vec2 a = poly[j], b = poly[i];
            // Counting only edges with one end above the row and one not keeps the crossings even
            // when a vertex lies exactly on it, and rules out a zero divisor.
            if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings alternate between entering and leaving land, so each pair is one strip.
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const float x0 = std::max(xs[k], 0.0f), x1 = std::min(xs[k + 1], areaSize.x);
            if (x1 - x0 < 0.5f) continue;
            // A touch taller than the row, so rows meet without seams.
            rect({(x0 + x1) * 0.5f, y}, {x1 - x0, kRow + 0.6f}, 0.0f, kLand, "");
        }
    }
}

void RouteMapView::drawLine(const std::vector<Vec2>& world, Vec4 color, float width) {
    if (world.size() < 2) return;
    Vec2 last = toArea(world.front());
    for (std::size_t i = 1; i < world.size(); ++i) {
        const Vec2 p = toArea(world[i]);
        // Short steps are merged: a few pixels per piece is plenty on a map.
        if (i + 1 < world.size() && glm::distance(p, last) < 6.0f) continue;
        // `last` moves only when a piece is drawn, so skipped steps add up until they are long
        // enough; the final point is always joined.
        segment(last, p, color, width);
        last = p;
    }
}

void RouteMapView::segment(Vec2 a, Vec2 b, Vec4 color, float width) {
    if (!clip(a, b, Vec2(0.0f), areaSize)) return;
    const Vec2 d = b - a;
    const float length = glm::length(d);
    if (length < 0.2f) return;
    // Half a width longer at each end, so the joints of a bend close.
    rect((a + b) * 0.5f, {length + width * 0.5f, width}, glm::degrees(std::atan2(d.y, d.x)), color, "");
}

void RouteMapView::rect(Vec2 centre, Vec2 size, float rotation, Vec4 color, const char* sprite) {
    // An exhausted pool drops the rectangle silently.
    if (used_ >= int(pool_.size())) return;
    Piece& p = pool_[std::size_t(used_++)];
    p.rect->anchoredPosition = areaMin + centre;
    p.rect->sizeDelta = size;
    p.rect->rotation = rotation;
    p.image->color = color;
    p.image->sprite = sprite;
    if (!p.object->activeSelf()) p.object->setActive(true);
}

void RouteMapView::drawMarkers() {
    const RouteObjectMap* r = activeRoute();
    if (!r) return;
    const float k = markerScale;
    for (const Marker& m : r->markers) {
        const Vec2 at = toArea(m.at);
        if (!inside(at, -4.0f) || !onRoute(m.at)) continue;
        switch (m.kind) {
            case MarkerKind::Stop: {
                const auto* stop = m.volume ? m.volume->getComponent<conbush>() : nullptr;
                // A volume without the stop component shows as waiting.
                const bool served = stop && stop->busloadh == 1;
                rect(at, Vec2(13, 13) * k, 0.0f, kTerminal, "circle");
                rect(at, Vec2(9, 9) * k, 0.0f, served ? kServed : kWaiting, "circle");
                break;
            }
            case MarkerKind::Checkpoint: {
                const auto* cp = m.volume ? m.volume->getComponent<begencarh>() : nullptr;
                Vec4 c = kOpen;
                // Any taker other than "busrodh" gets the rival's colour.
                if (cp && !cp->takenBy.empty()) c = cp->takenBy == "busrodh" ? kPlayer : kRival;
                rect(at, Vec2(13, 13) * k, 45.0f, kTerminal, "");
                rect(at, Vec2(9, 9) * k, 45.0f, c, "");
                break;
            }
            case MarkerKind::GasStation: rect(at, Vec2(12, 12) * k, 0.0f, kStation, "rounded"); break;
            case MarkerKind::Terminal:
                rect(at, Vec2(16, 16) * k, 0.0f, kTerminal, "rounded");
                rect(at, Vec2(8, 8) * k, 0.0f, kWaiting, "rounded");
                break;
        }
    }
}

void RouteMapView::drawBus(const bd::Transform& bus, Vec4 color, bool pinToEdge) {
    Vec2 at = toArea(Vec2(bus.position().x, bus.position().z));
    if (!inside(at)) {
        if (!pinToEdge) return;
        // Off the minimap: shown at its edge, in the rival's direction.
        const Vec2 mid = areaSize * 0.5f, d = at - mid;
        // The smaller ratio stops at whichever edge is met first, 8 pixels in. In a 178 by 178
        // area, d = (162, 40.5) gives 0.5 and 2, so the arrow lands at (170, 109.25).
        const float k =
            std::min((mid.x - 8.0f) / std::max(std::abs(d.x), 1e-3f), (mid.y - 8.0f) / std::max(std::abs(d.y), 1e-3f));
        at = mid + d * k;
    }
    const bd::Vec3 f = bus.forward();
    // Screen angle of the heading: east is 0, counter-clockwise; then the view's own turn.
    const float heading = std::atan2(f.z, f.x) + turn_;
    rect(at, {20, 20}, 0.0f, {1, 1, 1, 0.9f}, "circle");
    rect(at, {16, 16}, glm::degrees(heading), color, "arrow_right");
}
