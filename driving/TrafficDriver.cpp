// Traffic driver: lane keeping, the speed plan, following, giving way, overtaking, pushes, stuck.
#include "driving/TrafficDriver.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "driving/Footprint.h"
#include "driving/TrafficNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr float kLookAround = 90.0f;     // metres: bodies further away are not looked at
constexpr float kSideMargin = 0.5f;      // metres kept between vehicles passing side by side
constexpr float kLaneChangeRate = 1.3f;  // metres per second across the road
constexpr float kPushed = 2.0f;          // m/s off the commanded velocity: the body was pushed
constexpr float kHardBraking = 8.0f;     // m/s², when something appears close ahead
constexpr float kLagReach = 12.0f;       // metres ahead seen where the body is, lagging its line
constexpr float kArrivalSeconds = 3.0f;  // seconds: one this close to a junction is waited for
constexpr float kJunctionCurve = 10.0f;  // metres before and after a junction's middle it turns over
// Metres of its lane kept behind a vehicle put on the road: more than any look back reaches.
constexpr float kPathBehind = 80.0f;

// Half width and half length of a body's boxes, metres.
glm::vec2 halfSize(const bd::RigidBody& b) {
    glm::vec2 h(0.5f);
    for (const bd::BoxPart& box : b.definition().boxes) {
        h.x = std::max(h.x, std::abs(box.center.x) + box.halfExtents.x);
        h.y = std::max(h.y, std::abs(box.center.z) + box.halfExtents.z);
    }
    return h;
}

// The curve a vehicle takes through a junction from `a` (heading `ha`) to `b` (heading `hb`): a
// quadratic curve whose middle control point is where the two lanes' lines meet, so that it leaves
// and joins each lane along its direction. The lanes themselves run on to the junction's middle,
// each on its own side, and joined end to start they would zigzag there: the way back across the
// first lane's end to the second's start runs against both, and a vehicle steering for such a
// corner could run on off its lane. Points about a metre apart, `a` left out, `b` included.
std::vector<bd::Vec3> junctionCurve(bd::Vec3 a, glm::vec2 ha, bd::Vec3 b, glm::vec2 hb) {
    const glm::vec2 a2(a.x, a.z), b2(b.x, b.z);
    const float span = glm::length(b2 - a2);
    const auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    glm::vec2 control = 0.5f * (a2 + b2);
    const float turn = cross(ha, hb);
    if (std::abs(turn) > 0.2f) {
        const float t = cross(b2 - a2, hb) / turn;  // along ha from a to where the lines meet
        const float u = cross(b2 - a2, ha) / turn;  // along hb from b (negative: before b)
        if (t > 0.0f && t < 1.5f * span && u < 0.0f && u > -1.5f * span) control = a2 + ha * t;
    } else if (glm::dot(ha, hb) < 0.0f) {
        control += ha * (0.5f * span);  // turning back: round the end rather than straight across
    }
    const int n = std::max(4, int(std::ceil(span * 1.3f)));
    std::vector<bd::Vec3> out;
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n);
        const glm::vec2 q = (1 - t) * (1 - t) * a2 + 2 * (1 - t) * t * control + t * t * b2;
        out.push_back({q.x, a.y + (b.y - a.y) * t, q.y});
    }
    return out;
}

bool isBus(const bd::RigidBody& b) { return b.object().tag == "busrodh" || b.object().tag == "cardetl"; }

}  // namespace

bool TrafficDriver::seenFrom(const bd::Transform* viewer, bd::Vec3 point, float cosine) {
    if (!viewer) return false;
    const bd::Vec3 d = point - viewer->position();
    const float dist = glm::length(d);
    if (dist > 1500.0f) return false;  // beyond the fog
    if (dist < 25.0f) return true;     // close enough to be noticed either way
    return glm::dot(d / dist, viewer->forward()) > cosine;
}

float TrafficDriver::followingSpeed(float gap, float leadSpeed, float braking) {
    // Stand 4 m behind a stopped vehicle; on the move keep about one and a half seconds.
    const float lead = std::max(0.0f, leadSpeed);
    const float room = gap - 4.0f;
    if (room <= 0.0f) return 0.0f;
    const float stopIn = std::sqrt(2.0f * braking * room + lead * lead);
    const float timeGap = lead + (room - 1.5f * lead) * 0.4f;
    return std::max(0.0f, std::min(stopIn, std::max(timeGap, 0.0f) + 0.5f));
}

void TrafficDriver::awake() { body_ = object().getComponent<bd::RigidBody>(); }

const std::vector<const TrafficNeighbour*>& TrafficDriver::around(bd::Vec3 at, float radius) const {
    (neighbours ? *neighbours : own_).around(at, radius, near_);
    return near_;
}

void TrafficDriver::place(int lane, float along, float speed) {
    lane_ = lane;
    nextLane_ = -1;
    nextChosen_ = false;
    laneStart_ = 0.0f;
    offset_ = targetOffset_ = 0.0f;
    stuck_ = bumped_ = slowLeader_ = overtakeTime_ = busWait_ = 0.0f;
    overtaken_ = nullptr;
    giveUp_ = false;
    evade_ = 0.0f;
    bendAge_ = 1.0f;
    sincePlan_ = 0.0f;
    doing_ = Doing::Driving;
    speed_ = speed;
    if (!body_) body_ = object().getComponent<bd::RigidBody>();
    if (body_) body_->setCarried(false);
    if (network && lane >= 0 && std::size_t(lane) < network->lanes.size())
        path_.resetNear(network->lanes[std::size_t(lane)].points, along, kPathBehind);
    s_ = along;
    left_ = 0.0f;
    const bd::Vec3 at = path_.pointAt(s_);
    const bd::Vec3 h = path_.headingAt(s_);
    const bd::Placement p{at, glm::angleAxis(std::atan2(h.x, h.z), bd::Vec3(0, 1, 0))};
    object().setActive(true);
    commanded_ = h * speed;
    if (body_) {
        body_->setPlacement(p);
        body_->setVelocity(commanded_);
        body_->setAngularVelocity(bd::Vec3(0.0f));
    } else {
        transform().setPosition(p.position);
        transform().setRotation(p.rotation);
    }
}

void TrafficDriver::chooseNextLane() {
    nextChosen_ = true;
    std::vector<int> next = network->openNext(lane_);
    if (next.empty()) return;  // a road end: the lane runs into the exit there
    // Nobody turns back sharply while another way is open.
    const TrafficLane& from = network->lanes[std::size_t(lane_)];
    const auto direction = [](const std::vector<bd::Vec3>& p, std::size_t a, std::size_t b) {
        const bd::Vec3 d = p[std::min(b, p.size() - 1)] - p[std::min(a, p.size() - 1)];
        return glm::length(glm::vec2(d.x, d.z)) > 1e-3f ? glm::normalize(glm::vec2(d.x, d.z)) : glm::vec2(0, 1);
    };
    const glm::vec2 in = direction(from.points, from.points.size() - 5, from.points.size() - 1);
    std::vector<int> gentle;
    for (int n : next) {
        const auto& p = network->lanes[std::size_t(n)].points;
        if (glm::dot(in, direction(p, 0, 4)) > -0.5f) gentle.push_back(n);
    }
    if (!gentle.empty()) next.swap(gentle);
    seed = seed * 1103515245u + 12345u;
    nextLane_ = next[(seed >> 16) % next.size()];
    const TrafficLane& into = network->lanes[std::size_t(nextLane_)];
    // The way through the junction: off this lane `reach` metres before its end, on to the next one
    // as far into it.
    const float reach = std::min({kJunctionCurve, 0.3f * from.length, 0.3f * into.length});
    const float cut = path_.end() - reach;
    std::size_t k = 1;
    float intoAt = 0.0f;  // metres along the next lane to point k
    for (; k < into.points.size(); ++k) {
        intoAt +=
            glm::length(glm::vec2(into.points[k].x - into.points[k - 1].x, into.points[k].z - into.points[k - 1].z));
        if (intoAt >= reach) break;
    }
    if (reach < 2.0f || cut < s_ + 1.0f || k + 1 >= into.points.size()) {
        // No room for a curve (a short lane, or the vehicle is already at the end): end to start.
        nextStart_ = switchAt_ = path_.end();
        path_.append(into.points);
        return;
    }
    const bd::Vec3 ha3 = path_.headingAt(cut);
    const glm::vec2 hb = direction(into.points, k, k + 1);
    const bd::Vec3 a = path_.pointAt(cut);
    path_.cutAfter(cut);
    path_.append(junctionCurve(a, {ha3.x, ha3.z}, into.points[k], hb));
    const float curve = path_.end() - cut;
    path_.append(std::vector<bd::Vec3>(into.points.begin() + std::ptrdiff_t(k) + 1, into.points.end()));
    // Distances on the next lane count from its own start, as if it ran on from the curve's end.
    nextStart_ = cut + curve - intoAt;
    switchAt_ = cut + 0.5f * curve;
}

// The speed from which every bend within braking distance can still be taken at the kind's grip.
float TrafficDriver::bendLimit() const {
    float limit = kind->topSpeed;
    for (float d : {0.0f, 10.0f, 20.0f, 35.0f, 55.0f, 80.0f}) {
        const float k = std::max(path_.curvatureAt(s_ + d), 1e-4f);
        const float v = std::sqrt(kind->curveGrip / k);
        limit = std::min(limit, std::sqrt(v * v + 2.0f * kind->braking * d));
    }
    return limit;
}

// The speed that keeps a safe distance to everything ahead in the part of the road the vehicle
// drives on now (and the part it moves to, while changing lanes); `leader` gets the nearest one
// in its own lane.
float TrafficDriver::trafficLimit(Ahead& leader) const {
    float limit = kind->topSpeed;
    if (!others || !body_) return limit;
    const bd::Vec3 here = transform().position();
    const bd::Vec3 heading = path_.headingAt(s_);
    const float myHalfWidth = kind->width * 0.5f, myHalfLength = kind->length * 0.5f;
    const float reach = std::min(s_ + kLookAround, path_.end());
    const bool lagging = left_ < -0.5f * network->laneWidth && std::abs(offset_ - left_) > 1.0f;
    for (const TrafficNeighbour* n : around(here, kLookAround)) {
        const bd::RigidBody* o = n->body;
        if (o == body_ || !o->object().activeInHierarchy()) continue;
        const bd::Vec3 p = n->position;
        const bd::Vec3 d = p - here;
        if (d.x * d.x + d.z * d.z > kLookAround * kLookAround) continue;
        const glm::vec2 size = n->halfSize;
        if (glm::dot(d, heading) < -size.y) continue;  // behind
        float left = 0.0f;
        // Looked for first as far along as it stands ahead.
        const float so = path_.locateNear(p, s_, reach, s_ + glm::dot(d, heading), &left);
        const bd::Vec3 there = path_.headingAt(so), leftThere(-there.z, 0.0f, there.x);
        const Footprint other = n->footprint(there);
        const float width = myHalfWidth + other.across + kSideMargin;
        const float gap = so - s_ - myHalfLength - other.along;
        const bd::Vec3 velocity = o->velocity();
        const float lead = glm::dot(velocity, there);
        const float across = glm::dot(velocity, leftThere);
        // The last resort, whatever the vehicle is doing: a body ahead whose footprint would overlap
        // its own within the next second at both their paces (its own move across counted), or
        // within the time it takes to stop hard, means a hard stop.
        if (so > s_ + 0.1f) {
            // Its body closes on its line as it goes, at most at 0.6 of its speed across.
            const float myAcross = std::clamp(offset_ - left_, -0.6f * speed_, 0.6f * speed_);
            const float horizon = std::clamp(speed_ / kHardBraking + 0.5f, 1.0f, 3.0f);
            for (float t = 0.0f; t <= horizon + 1e-3f; t += 0.5f) {
                const float g = gap + (lead - speed_) * t;
                const float side = std::abs(left + across * t - (left_ + myAcross * t));
                if (g < 0.3f && side < myHalfWidth + other.across + 0.1f) {
                    limit = 0.0f;
                    leader.imminent = true;
                    if (gap < leader.gap) leader = {o, gap, lead, leader.oncoming, true};
                    break;
                }
            }
        }
        // Where it steers for and where it goes (and where one moving across comes to within a
        // second and a half); and, while its body still lags in the lane beside,
        // another vehicle close ahead of the body there (a bus is left to see it and keep back).
        const bool inPath = std::abs(left - offset_) < width || std::abs(left - targetOffset_) < width ||
                            std::abs(left + across * 1.5f - offset_) < width ||
                            (lagging && gap < kLagReach && !n->bus && std::abs(left - left_) < width);
        if (!inPath) continue;
        if (so <= s_ + 0.1f && gap < -myHalfLength) continue;
        limit = std::min(limit, followingSpeed(gap, lead, kind->braking));
        if (std::abs(left) < width && gap < leader.gap) leader = {o, gap, lead, leader.oncoming, leader.imminent};
        // Coming the other way over the middle of the road.
        if (lead < -1.0f && gap < 70.0f && left < offset_) leader.oncoming = true;
    }
    return limit;
}

// The junction at the lane's end is taken: something is in it, a bus is coming into it, or a
// vehicle that goes first (the lower rank) waits at or drives up to it from another road.
bool TrafficDriver::junctionBusy() const {
    const TrafficLane& lane = network->lanes[std::size_t(lane_)];
    for (const TrafficNeighbour* n : around(lane.endPlace, lane.junctionRadius + 45.0f)) {
        const bd::RigidBody* o = n->body;
        if (o == body_ || !o->object().activeInHierarchy()) continue;
        const bd::Vec3 d = n->position - lane.endPlace;
        const float dist = glm::length(glm::vec2(d.x, d.z));
        if (dist > lane.junctionRadius + 45.0f) continue;
        if (dist < lane.junctionRadius + 1.0f) return true;
        const glm::vec2 v(o->velocity().x, o->velocity().z);
        const float closing = -glm::dot(v, glm::vec2(d.x, d.z)) / std::max(dist, 1.0f);
        const TrafficDriver* other = n->driver;
        if (!other) {
            // A bus near the junction and not leaving it, or on its way in fast.
            if ((dist < lane.junctionRadius + 25.0f && closing > -0.5f) || closing > 2.0f) return true;
            continue;
        }
        if (other->lane_ == lane_) continue;
        // One already past its own stop line on the way into this junction goes on whatever its
        // rank: it no longer looks, so it is waited for (one leaving the junction is not).
        if (other->enteringJunctionAt(lane.endPlace)) return true;
        if (other->rank > rank) continue;
        if (dist < lane.junctionRadius + 10.0f && (closing > 0.5f || glm::length(v) < 0.5f)) return true;
        // Or one further out that is in the junction within a few seconds at its pace.
        if (closing > 0.5f && dist - lane.junctionRadius < kArrivalSeconds * closing) return true;
    }
    return false;
}

float TrafficDriver::stopLine() const {
    const TrafficLane& lane = network->lanes[std::size_t(lane_)];
    // Well back from the junction, so that a bus turning in has room to swing round.
    return laneStart_ + lane.length - lane.junctionRadius - 6.0f;
}

bool TrafficDriver::enteringJunctionAt(bd::Vec3 place) const {
    if (!network || lane_ < 0 || nextLane_ < 0 || !object().activeInHierarchy()) return false;
    const TrafficLane& lane = network->lanes[std::size_t(lane_)];
    if (!lane.giveWay) return false;
    const glm::vec2 d(lane.endPlace.x - place.x, lane.endPlace.z - place.z);
    return glm::dot(d, d) < 1.0f && s_ >= stopLine() + 0.5f;
}

// The lane on the right is free of oncoming and standing vehicles over the next `distance` metres,
// and the road there runs straight enough to see along.
bool TrafficDriver::otherLaneClear(float distance) const {
    // Never across a junction or the end of the road.
    const TrafficLane& own = network->lanes[std::size_t(lane_)];
    if (s_ + distance > path_.end() || s_ + distance > laneStart_ + own.length - own.junctionRadius) return false;
    for (float d = 0.0f; d < distance; d += 20.0f)
        if (path_.curvatureAt(s_ + d) > 0.004f) return false;
    const bd::Vec3 here = transform().position();
    const float lane = network->laneWidth;
    for (const TrafficNeighbour* n : around(here, distance + 40.0f)) {
        const bd::RigidBody* o = n->body;
        if (o == body_ || !o->object().activeInHierarchy()) continue;
        const bd::Vec3 p = n->position;
        const bd::Vec3 d = p - here;
        if (d.x * d.x + d.z * d.z > (distance + 40.0f) * (distance + 40.0f)) continue;
        float left = 0.0f;
        const float so = path_.locate(p, std::max(path_.begin(), s_ - 20.0f), s_ + distance, &left);
        if (so < s_ - 19.0f || so > s_ + distance - 1.0f) continue;
        if (left > -lane * 0.5f || left < -lane * 1.8f) continue;
        const float along = glm::dot(o->velocity(), path_.headingAt(so));
        // Only something going our way faster than we would may stay there.
        if (along < kind->topSpeed) return false;
    }
    return true;
}

// Something in the lane on the right coming the other way meets the vehicle within `seconds`, at
// its pace and the vehicle's mean pace while it speeds up to its top speed.
bool TrafficDriver::oncomingWithin(float seconds) const {
    const bd::Vec3 here = transform().position();
    const float lane = network->laneWidth;
    const float pace = 0.5f * (speed_ + kind->topSpeed);
    const float reach = std::min(path_.end(), s_ + seconds * (pace + 20.0f));
    const float range = reach - s_ + 20.0f;
    // Where the road ahead bends less than a right angle either way, one that moves along both of
    // its furthest headings goes this way wherever it is on it, as does one standing: neither
    // comes the other way, and it is not looked for on the road.
    glm::vec2 oneSide, otherSide;
    const bool gentle = path_.headingSpread(s_, reach, oneSide, otherSide);
    for (const TrafficNeighbour* n : around(here, range)) {
        const bd::RigidBody* o = n->body;
        if (o == body_ || !o->object().activeInHierarchy()) continue;
        const bd::Vec3 p = n->position;
        const bd::Vec3 d = p - here;
        if (d.x * d.x + d.z * d.z > range * range) continue;
        const glm::vec2 v(o->velocity().x, o->velocity().z);
        if (glm::dot(v, v) < 0.24f || (gentle && glm::dot(v, oneSide) > 0.0f && glm::dot(v, otherSide) > 0.0f))
            continue;
        float left = 0.0f;
        const float so = path_.locate(p, s_, reach, &left);
        if (so <= s_ + 0.1f || so >= reach - 0.5f) continue;
        if (left > -lane * 0.5f || left < -lane * 1.8f) continue;
        const float along = glm::dot(o->velocity(), path_.headingAt(so));
        if (along > -0.5f) continue;
        if ((so - s_) / (pace - along) < seconds) return true;
    }
    return false;
}

// Nothing in the vehicle's own lane beside it, nor close behind or ahead there: it may move back.
bool TrafficDriver::ownLaneClearBeside() const {
    const bd::Vec3 here = transform().position();
    const float myHalfWidth = kind->width * 0.5f, myHalfLength = kind->length * 0.5f;
    for (const TrafficNeighbour* n : around(here, 45.0f)) {
        const bd::RigidBody* o = n->body;
        if (o == body_ || !o->object().activeInHierarchy()) continue;
        const bd::Vec3 d = n->position - here;
        if (d.x * d.x + d.z * d.z > 45.0f * 45.0f) continue;
        float left = 0.0f;
        const float so =
            path_.locate(n->position, std::max(path_.begin(), s_ - 40.0f), std::min(path_.end(), s_ + 40.0f), &left);
        const bd::Vec3 there = path_.headingAt(so);
        const Footprint fp = n->footprint(there);
        const glm::vec2 size(fp.across, fp.along);
        if (std::abs(left) > myHalfWidth + size.x + 1.0f) continue;
        const float lead = glm::dot(o->velocity(), there);
        // One coming up faster behind needs room to slow to this one's pace at its normal braking.
        const float closing = std::max(0.0f, lead - speed_);
        const float back = myHalfLength + size.y + 5.0f + 1.5f * closing + closing * closing / 6.0f;
        const float front = myHalfLength + size.y + 3.0f + 1.5f * std::max(0.0f, speed_ - lead);
        if (so > s_ - back && so < s_ + front) return false;
    }
    return true;
}

// The nearest body in the vehicle's own lane whose rear is between `from` and `to` metres along its
// path (`skip` left out), or null: what it would have to pull back in behind.
const bd::RigidBody* TrafficDriver::inOwnLane(float from, float to, const bd::RigidBody* skip) const {
    const bd::RigidBody* nearest = nullptr;
    float nearestAt = 1e9f;
    const bd::Vec3 here = transform().position();
    const float reach = std::max(std::abs(from - s_), std::abs(to - s_)) + 15.0f;
    for (const TrafficNeighbour* n : around(here, reach)) {
        const bd::RigidBody* o = n->body;
        if (o == body_ || o == skip || !o->object().activeInHierarchy()) continue;
        const bd::Vec3 d = n->position - here;
        if (d.x * d.x + d.z * d.z > reach * reach) continue;
        const glm::vec2 size = n->halfSize;
        float left = 0.0f;
        const float so = path_.locate(n->position, std::max(path_.begin(), from - size.y),
                                      std::min(path_.end(), to + size.y), &left);
        if (std::abs(left) > kind->width * 0.5f + n->footprint(path_.headingAt(so)).across + kSideMargin) continue;
        const float rear = so - size.y;
        if (so + size.y < from || rear > to || rear >= nearestAt) continue;
        nearest = o;
        nearestAt = rear;
    }
    return nearest;
}

void TrafficDriver::considerOvertaking(const Ahead& leader, float dt) {
    const TrafficLane& own = network->lanes[std::size_t(lane_)];
    const float laneEnd = laneStart_ + own.length - own.junctionRadius;
    if (overtaken_) {
        overtakeTime_ += dt;
        const bool gone = !overtaken_->object().activeInHierarchy();
        bool passed = gone;
        float so = s_, lead = 0.0f;
        glm::vec2 size(0.0f);
        if (!gone) {
            size = halfSize(*overtaken_);
            so = path_.locate(overtaken_->transform().position(), std::max(path_.begin(), s_ - 60.0f),
                              std::min(path_.end(), s_ + 60.0f));
            lead = glm::dot(overtaken_->velocity(), path_.headingAt(so));
            passed = s_ - so - size.y - kind->length * 0.5f > 6.0f + 1.5f * std::max(0.0f, lead);
        }
        // What stands in the own lane where it would pull back in: past the one it overtakes, or
        // beside it once that one is passed. A queue behind a standing vehicle is passed as a whole
        // where the other lane is clear; anything else is waited for behind.
        const float backIn = gone ? s_ : so + size.y;
        const bd::RigidBody* queue =
            inOwnLane(std::max(backIn, s_ - kind->length * 0.5f - 2.0f),
                      std::max(backIn, s_) + kind->length + 12.0f + 1.5f * std::max(0.0f, lead), overtaken_);
        if (queue && !giveUp_) {
            const float queueSpeed = glm::dot(queue->velocity(), path_.headingAt(s_));
            const bool standing = std::abs(queueSpeed) < 0.5f;
            if (standing && otherLaneClear(60.0f + 4.0f * halfSize(*queue).y)) {
                overtaken_ = queue;
                return;
            }
            overtaken_ = queue;
            giveUp_ = true;
        }
        // Something coming the other way, the junction near, or it takes too long: back behind it.
        Ahead oncoming;
        const bool blocked = trafficLimit(oncoming) < 1.0f && oncoming.body != overtaken_;
        const bool speedsUp = !gone && glm::dot(overtaken_->velocity(), path_.headingAt(s_)) > 0.75f * kind->topSpeed;
        const bool junctionNear = s_ + 25.0f + 2.0f * speed_ > laneEnd;
        // Something coming that would be met before the pass is done, while the way back behind
        // is still the shorter: its front is not yet past the other's front.
        bool meets = false;
        if (!passed && !gone && !giveUp_ && s_ + kind->length * 0.5f < so + size.y) {
            const float toGain = so + size.y - (s_ - kind->length * 0.5f) + 6.0f + 1.5f * std::max(0.0f, lead);
            meets = oncomingWithin(toGain / std::max(1.0f, speed_ - lead) + 3.0f);
        }
        giveUp_ = giveUp_ || (!passed && (overtakeTime_ > 25.0f || blocked || speedsUp || junctionNear || meets));
        // Back into the lane only where the lane beside is free; one giving up with its body still
        // in its own lane (it had not yet got going) stays where it is.
        const bool stillInLane = left_ > -0.4f * network->laneWidth;
        if ((passed || giveUp_) && ((giveUp_ && stillInLane) || ownLaneClearBeside())) {
            if (giveUp_ && stillInLane) offset_ = left_;
            overtaken_ = nullptr;
            targetOffset_ = 0.0f;
            giveUp_ = false;
        }
        return;
    }
    if (offset_ != 0.0f || !leader.body || leader.gap > 25.0f) {
        slowLeader_ = 0.0f;
        return;
    }
    const bool standing = std::abs(leader.speed) < 0.5f;
    // One that faces this way stands to let it by or to get back into its own lane: it is waited for.
    const bd::Vec3 theirs = leader.body->transform().forward();
    if (glm::dot(glm::vec2(theirs.x, theirs.z), glm::vec2(path_.headingAt(s_).x, path_.headingAt(s_).z)) < 0.0f) {
        slowLeader_ = 0.0f;
        return;
    }
    // A bus is passed only while it stands (it may pull away at any moment and drifts in bends).
    const bool slow =
        isBus(*leader.body) ? standing : leader.speed < std::min(0.6f * kind->topSpeed, kind->topSpeed - 4.0f);
    if (!slow) {
        slowLeader_ = 0.0f;
        return;
    }
    slowLeader_ += dt;
    // A bus at a stop is given time to load; anything else standing or crawling is passed sooner.
    const float patience = isBus(*leader.body) && standing ? 6.0f : standing ? 3.0f : 1.5f;
    if (slowLeader_ < patience) return;
    const float need = 120.0f + 6.0f * kind->length + 4.0f * halfSize(*leader.body).y;
    if (!otherLaneClear(need)) return;
    // Nor while something coming the other way would be met before the pass is done: the time to
    // gain the length of road the pass takes at its mean pace as it speeds up, out and back in.
    const float toGain = leader.gap + kind->length + 2.0f * halfSize(*leader.body).y + 6.0f + 1.5f * leader.speed;
    const float pace = 0.5f * (speed_ + kind->topSpeed);
    if (oncomingWithin(toGain / std::max(1.0f, pace - leader.speed) + 6.0f)) return;
    // A slow vehicle at the tail of a moving queue is not passed: there is no room to pull back in.
    const float leaderAt = s_ + kind->length * 0.5f + leader.gap + halfSize(*leader.body).y;
    const float room = halfSize(*leader.body).y + kind->length + 12.0f + 1.5f * std::max(0.0f, leader.speed);
    if (!standing && inOwnLane(leaderAt, leaderAt + room, leader.body)) return;
    overtaken_ = leader.body;
    overtakeTime_ = 0.0f;
    targetOffset_ = -(network->laneWidth + 0.6f);  // with room from the one it passes
    slowLeader_ = 0.0f;
}

void TrafficDriver::drive(float wanted, float dt, float acrossRate) {
    if (wanted > speed_)
        speed_ = std::min(wanted, speed_ + kind->acceleration * dt);
    else
        speed_ = std::max(wanted, speed_ - (speed_ - wanted > 2.0f ? kHardBraking : kind->braking) * dt);
    const float step = acrossRate * dt;
    offset_ += std::clamp(targetOffset_ - offset_, -step, step);

    const bd::Vec3 here = transform().position();
    // Along the lane where the vehicle is, turned toward the line it keeps to: on a bend it follows
    // the lane itself rather than cutting across to a point ahead.
    // The lane's direction is taken over a short chord centred on the vehicle, so a sharp corner
    // where two lanes join is rounded off.
    const float half = std::max(2.5f, 1.5f + 0.25f * speed_);
    const bd::Vec3 chord = path_.pointAt(s_ + half) - path_.pointAt(s_ - half);
    glm::vec2 h(chord.x, chord.z);
    h = glm::length(h) > 1e-3f ? glm::normalize(h) : glm::vec2(path_.headingAt(s_).x, path_.headingAt(s_).z);
    const glm::vec2 l(-h.y, h.x);
    // The line is closed over at least the vehicle's own length: turned about its middle, a long
    // vehicle turned sharply would swing its tail across the middle of the road.
    const float toLine = std::clamp((offset_ - left_) / std::max({4.0f, kind->length, 0.8f * speed_}), -0.6f, 0.6f);
    const glm::vec2 dir = glm::normalize(h + l * toLine);
    const float roadY = path_.pointAt(s_).y;
    // Height held on the lane (the step's gravity made good in advance), velocity along the road.
    // (A carried body feels no gravity.)
    const float rise = std::clamp((roadY - here.y) * 6.0f, -4.0f, 4.0f) + (body_->carried() ? 0.0f : 9.81f * dt);
    bd::Vec3 v = body_->velocity();
    if (bumped_ > 0.0f) {
        // Pushed: the push carries the vehicle and fades; the driver waits.
        const float fade = std::max(0.0f, 1.0f - 1.5f * dt);
        v = {v.x * fade, rise, v.z * fade};
        speed_ = 0.0f;
    } else {
        v = {dir.x * speed_, rise, dir.y * speed_};
    }
    body_->setVelocity(v);
    commanded_ = {v.x, 0.0f, v.z};

    if (remote && body_->carried() && bumped_ <= 0.0f) {
        // Far from every bus: it faces where it goes at once, upright, and holds that face until
        // its next plan (its body carried straight on, not turned at every step).
        transform().setRotation(glm::angleAxis(std::atan2(dir.x, dir.y), bd::Vec3(0, 1, 0)));
        body_->setAngularVelocity(bd::Vec3(0.0f));
        return;
    }
    // Turn to face where it goes; stay upright.
    const bd::Vec3 f = transform().forward();
    const glm::vec2 face = bumped_ > 0.0f ? glm::vec2(f.x, f.z) : dir;
    const float turn = std::atan2(f.z * face.x - f.x * face.y, f.x * face.x + f.z * face.y);
    const bd::Vec3 upright = glm::cross(transform().up(), bd::Vec3(0, 1, 0)) * 5.0f;
    body_->setAngularVelocity({upright.x, std::clamp(turn * 6.0f, -2.5f, 2.5f), upright.z});
}

void TrafficDriver::fixedUpdate() {
    if (!body_ || !network || lane_ < 0 || path_.empty()) return;
    // Far from everyone it plans at a lower rate and is carried in between, unless the road ends
    // ahead (no next lane was found): the exit's volume must see its body there.
    const bool carried = distant && !(nextChosen_ && nextLane_ < 0);
    body_->setCarried(carried);
    sincePlan_ += time().fixedDeltaTime();
    // The last stretch before a junction or a road's end is planned no less often than distant
    // traffic is: the stop line, whom to wait for and when to go are worked out there.
    const TrafficLane& onLane = network->lanes[std::size_t(lane_)];
    const bool junctionAhead = s_ > laneStart_ + onLane.length - kRemoteJunctionReach;
    const int planEvery = remote && !junctionAhead ? kRemotePlanEvery : kDistantPlanEvery;
    if (carried && (++planTick_ + rank) % planEvery != 0) return;
    if (!neighbours) {
        // Nobody shares the road's bodies with it: it looks at them itself.
        own_.rebuild(others ? *others : std::vector<const bd::RigidBody*>{});
    }
    const float dt = sincePlan_;
    sincePlan_ = 0.0f;
    const bd::Vec3 here = transform().position();

    // A push: the body moves other than it was told.
    const bd::Vec3 v = body_->velocity();
    if (glm::length(bd::Vec3(v.x, 0.0f, v.z) - commanded_) > kPushed) {
        bumped_ = 2.5f;
    } else if (bumped_ > 0.0f) {
        bumped_ = std::max(0.0f, bumped_ - dt);
    }

    s_ = path_.locateNear(here, std::max(path_.begin(), s_ - 5.0f), std::min(path_.end(), s_ + 25.0f), s_, &left_);
    const TrafficLane* lane = &network->lanes[std::size_t(lane_)];
    if (!nextChosen_ && s_ > laneStart_ + lane->length - 90.0f) chooseNextLane();
    if (nextLane_ >= 0 && s_ > switchAt_) {
        lane_ = nextLane_;
        laneStart_ = nextStart_;
        nextLane_ = -1;
        nextChosen_ = false;
        lane = &network->lanes[std::size_t(lane_)];
    }
    if (s_ - path_.begin() > 400.0f) path_.dropBehind(s_, 60.0f);

    // The speed plan: bends, what is ahead, the junction, the end of the road.
    // The bends change slowly along the road: looked at again every tenth of a second.
    bendAge_ += dt;
    if (bendAge_ >= 0.1f) {
        bend_ = bendLimit();
        bendAge_ = 0.0f;
    }
    Ahead leader;
    float wanted = std::min(bend_, trafficLimit(leader));
    doing_ = wanted < bend_ - 0.5f ? Doing::Following : Doing::Driving;
    if (lane->giveWay && nextLane_ >= 0 && !overtaken_) {
        const float line = stopLine();
        if (s_ < line + 0.5f && s_ > line - 60.0f && junctionBusy()) {
            wanted = std::min(wanted, std::sqrt(2.0f * kind->braking * std::max(0.0f, line - s_)));
            doing_ = Doing::GivingWay;
        }
    }
    if (nextLane_ < 0)
        wanted = std::min(wanted, std::sqrt(2.0f * kind->braking * std::max(0.0f, path_.end() - s_ - 1.0f)));

    // Something comes at it over the middle: it keeps to the verge and slows until it has passed.
    // One still on its way back from the lane beside does not slow there: it gets back in.
    const bool backInLane = offset_ > -0.5f * network->laneWidth;
    if (leader.oncoming && !overtaken_ && backInLane) {
        evade_ = 2.0f;
        targetOffset_ = 1.3f;
    } else if (evade_ > 0.0f) {
        evade_ -= dt;
        if (evade_ <= 0.0f && !overtaken_) targetOffset_ = 0.0f;
    }
    if (evade_ > 0.0f) wanted = std::min(wanted, 5.0f);
    considerOvertaking(leader, dt);
    if (overtaken_) {
        wanted = std::min(trafficLimit(leader), bend_);
        if (giveUp_) {
            // Falling back behind the vehicle it meant to pass.
            const float lead = std::max(0.0f, glm::dot(overtaken_->velocity(), path_.headingAt(s_)));
            wanted = std::min(wanted, std::max(0.0f, lead - 2.0f));
        }
        doing_ = Doing::Overtaking;
    } else if (doing_ == Doing::GivingWay) {
    } else if (evade_ > 0.0f) {
        doing_ = Doing::Evading;
    } else if (offset_ < -0.3f) {
        doing_ = Doing::Returning;
    }
    if (bumped_ > 0.0f) doing_ = Doing::Bumped;

    // Waiting behind the player's bus (for the horn).
    const bool behindBus = leader.body && leader.body->object().tag == "busrodh" && leader.gap < 20.0f;
    busWait_ = behindBus && speed_ < 0.5f ? busWait_ + dt : 0.0f;

    // On its way back into its own lane (its body still out in the lane beside) it moves across
    // only while the lane there is free beside it: a vehicle coming up fast behind is let by
    // first, and the body holds the line it is on meanwhile. With something coming the other way
    // it moves across quickly.
    float acrossRate = kLaneChangeRate;
    if (!overtaken_ && left_ < -0.4f * network->laneWidth && targetOffset_ >= offset_ && bumped_ <= 0.0f) {
        if (!ownLaneClearBeside()) {
            acrossRate = 0.0f;
            offset_ = std::min(offset_, left_);
        } else if (leader.oncoming) {
            acrossRate = 2.0f * kLaneChangeRate;
        }
    }
    drive(wanted, dt, acrossRate);

    // Standing unable to move (or pushed off the road): taken away once out of sight.
    const float moved = glm::length(glm::vec2(v.x, v.z));
    const bool offRoad = std::abs(left_ - offset_) > 7.0f || here.y < path_.pointAt(s_).y - 4.0f;
    stuck_ = moved < 0.3f || offRoad ? stuck_ + dt : 0.0f;
    if (stuck_ >= stuckLimit && !seenFrom(viewer, here)) {
        std::ostringstream line;
        line << "traffic: at " << std::fixed << std::setprecision(1) << time().time() << " s " << object().name
             << " stood " << stuck_ << " s unable to move and was taken off the road";
        log().line(line.str());
        object().setActive(false);
        lane_ = -1;
    }
}

const char* TrafficDriver::nameOf(Doing doing) {
    switch (doing) {
        case Doing::Driving: return "driving";
        case Doing::Following: return "following";
        case Doing::GivingWay: return "giving way";
        case Doing::Overtaking: return "overtaking";
        case Doing::Returning: return "returning";
        case Doing::Evading: return "evading";
        case Doing::Bumped: return "bumped";
    }
    return "?";
}

std::string TrafficDriver::describe() const {
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << object().name << " #" << rank << " (lane " << lane_ << " at "
         << along() << " m, " << nameOf(doing_) << ", " << speed_ << " m/s, " << left_ << " m left, steering for "
         << targetOffset_;
    if (overtaken_) {
        const TrafficDriver* passed = overtaken_->object().getComponent<TrafficDriver>();
        line << ", passing " << overtaken_->object().name;
        if (passed) line << " #" << passed->rank;
        if (giveUp_) line << " (giving up)";
    }
    line << ")";
    return line.str();
}

void TrafficDriver::onCollisionEnter(bd::SceneObject& other) {
    const TrafficDriver* them = other.getComponent<TrafficDriver>();
    if (!them || them->rank < rank || !object().activeInHierarchy() || !other.activeInHierarchy()) return;
    ++contacts_;
    // Where the other one sat seen from this one, and what both were doing: enough to tell a
    // junction entered together from a cut-in or a squeeze with an overtaker.
    const bd::Vec3 p = transform().position();
    const bd::Vec3 d = other.transform().position() - p;
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "traffic: at " << time().time() << " s " << describe() << " touched "
         << them->describe() << " at (" << int(p.x) << ", " << int(p.z) << "), " << glm::dot(d, transform().right())
         << " m right and " << glm::dot(d, transform().forward()) << " m ahead";
    log().line(line.str());
}
