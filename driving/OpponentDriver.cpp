// Rival driver: path choice, placement and halts at start; then each step what it is doing (taking
// fuel in a bay, pulling out, driving, standing at a stop, passing), the line it steers for and the
// speed the shared path follower's plan allows.
#include "driving/OpponentDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "progress/ProgressKeys.h"

namespace {
// Length of a bus, metres: gaps are counted centre to centre less this (bumper to bumper for two
// buses, a little short for anything smaller).
constexpr float kBusLength = 12.0f;
// How far the bus looks around, metres.
constexpr float kLookAround = 360.0f;
// A little over its square: beyond it a body is out of reach whatever the rounding of the root.
constexpr float kLookAround2 = 361.0f * 361.0f;
// Traffic nearer than this is looked for on the path at every step; further out, where a metre or
// two makes no difference to what the bus does, every kFarLookEvery steps.
constexpr float kFreshWithin = 60.0f;
constexpr int kFarLookEvery = 4;
// A vehicle this far sideways from the line the bus steers for is in its way, metres.
constexpr float kInTheWay = 3.3f;
// A standing vehicle this much further sideways than kInTheWay still comes too close to pass by at
// the end of the path, where the bus draws up beside it, metres.
constexpr float kCloseBeside = 1.5f;
// The last metres of the path, where the bus draws up to its stand: a vehicle standing beside them
// is in the stand's bay.
constexpr float kDrawingUp = 35.0f;
// Seconds the bus stands behind a bus in its bay at the stand before it leaves the road.
constexpr float kLeavesBehindAfter = 15.0f;
// Bends sharper than this (radians per metre: a 90 m radius) are no place to pass: side by side
// the buses would come close.
constexpr float kPassingBend = 1.0f / 90.0f;
// A pass of a moving vehicle is driven this much over the cruise.
constexpr float kPassingBoost = 1.2f;
// Metres past a filling station's middle where the bus stands in its bay.
constexpr float kPastPumps = 6.0f;
// The player's bus.
constexpr const char* kPlayerTag = "busrodh";
}  // namespace

void OpponentDriver::start() {
    chosen_ = static_cast<std::size_t>(-1);
    const std::string code = progress::get(prefs(), progress::keys::routeName);
    // The path of the stored code; for a code no route has, the path of the route the board falls
    // back to; else the first.
    std::size_t fallback = paths.size();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].waypoints.size() < 2) continue;
        if (chosen_ >= paths.size()) chosen_ = i;
        if (paths[i].code == kFallbackCode && fallback == paths.size()) fallback = i;
        if (paths[i].code == code) {
            chosen_ = i;
            fallback = paths.size();
            break;
        }
    }
    if (fallback < paths.size()) chosen_ = fallback;
    follower_.setPath(path() ? path()->waypoints : std::vector<bd::Vec3>{});
    seen_.clear();
    if (traffic.empty())
        for (const bd::RigidBody* b : scene().findAll<bd::RigidBody>())
            if (&b->object() != &object()) traffic.push_back(b);
    doing_ = Doing::Driving;
    left_ = wantLeft_ = 0.0f;
    waited_ = timer_ = slowAhead_ = 0.0f;
    overtaken_ = nullptr;
    givingUp_ = arrived_ = reported_ = false;
    standingAtEnd_ = 0.0f;
    called_ = passes_ = refuels_ = 0;
    if (!path()) return;
    if (placeAtStart) {
        // Ahead of the player's start, facing the same way; without a start, on the path.
        bd::Vec3 p, forward;
        if (const auto& from = path()->start) {
            forward = from->rotation * bd::Vec3(0, 0, 1);
            forward = glm::normalize(bd::Vec3(forward.x, 0.0f, forward.z));
            p = from->position + forward * startAhead;
        } else {
            p = follower_.pointAt(startAhead);
            forward = follower_.headingAt(startAhead);
        }
        transform().setPosition(p + bd::Vec3(0, 0.2f, 0));
        transform().setRotation(bd::lookRotation(forward));
    }
    follower_.locate(transform().position());
    locateHalts();
}

float OpponentDriver::standPoint(const Halt& h) { return h.fuel ? h.at + kPastPumps : h.at; }

void OpponentDriver::locateHalts() {
    halts_.clear();
    nextHalt_ = 0;
    // Each searched from the one before it: the path may pass near itself elsewhere.
    float from = 0.0f;
    for (const Stop& stop : path()->stops) {
        from = follower_.distanceOf(stop.at, from, follower_.length());
        halts_.push_back({from, stop.waiting, false});
    }
    from = 0.0f;
    if (refuelSeconds > 0.0f)
        for (const bd::Vec3& station : path()->fillingStations) {
            from = follower_.distanceOf(station, from, follower_.length());
            halts_.push_back({from, nullptr, true});
        }
    std::stable_sort(halts_.begin(), halts_.end(), [](const Halt& x, const Halt& y) { return x.at < y.at; });
}

float OpponentDriver::along(bd::Vec3 p, float* left, bd::Vec3* heading) const {
    const float here = follower_.progress();
    float s = follower_.distanceOf(p, std::max(0.0f, here - 80.0f), here + kLookAround);
    const bd::Vec3 onPath = follower_.pointAt(s);
    if (s <= 0.01f) s += glm::dot(p - onPath, follower_.headingAt(0.0f));  // behind the path's start
    if (left || heading) {
        const bd::Vec3 h = follower_.headingAt(s);
        if (left) *left = glm::dot(p - onPath, bd::Vec3(-h.z, 0.0f, h.x));  // the path's left there
        if (heading) *heading = h;
    }
    return s;
}

float OpponentDriver::alongOf(std::size_t i, bd::Vec3 p, float distance, float* left, bd::Vec3* heading) const {
    if (seen_.size() != traffic.size()) seen_.assign(traffic.size(), Seen{});
    Seen& seen = seen_[i];
    const bd::Vec3 moved = p - seen.at;
    if (!(distance > kFreshWithin && looks_ - seen.look < kFarLookEvery && glm::dot(moved, moved) < 25.0f)) {
        seen.s = along(p, &seen.left, &seen.heading);
        seen.at = p;
        seen.look = looks_;
    }
    if (left) *left = seen.left;
    if (heading) *heading = seen.heading;
    return seen.s;
}

OpponentDriver::Nearby OpponentDriver::look() const {
    ++looks_;
    Nearby n;
    const float here = follower_.progress();
    const bd::Vec3 me = transform().position();
    std::vector<LaneAhead>& lane = laneAhead_;  // ahead in the left lane (kept from look to look)
    lane.clear();
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        const bd::RigidBody* other = traffic[i];
        if (!other || &other->object() == &object() || !other->object().activeInHierarchy()) continue;
        const bd::Vec3 p = other->transform().position();
        const bd::Vec3 off = p - me;
        if (glm::dot(off, off) > kLookAround2) continue;  // well out of reach: no root taken
        const float distance = glm::length(off);
        if (distance > kLookAround) continue;
        float left = 0.0f;
        bd::Vec3 heading;
        const float s = alongOf(i, p, distance, &left, &heading);
        const float rel = s - here;
        const float speed = glm::dot(other->velocity(), heading);
        const float gap = std::abs(rel) - kBusLength;
        const bool inLeftLane = left > -laneWidth * 0.5f && left < laneWidth * 0.5f + 1.5f;
        if (inLeftLane) {
            // Beside it, or close ahead; standing behind its middle it is out of the way of a bus
            // pulling out forwards.
            if (std::abs(rel) < kBusLength + 2.0f && (rel > 0.0f || std::abs(speed) > 0.5f)) n.besideLeft = true;
            if (rel > 1.0f) lane.push_back({rel, speed, other});
            if (rel < -1.0f && gap < n.behindGap) {
                n.behindGap = gap;
                n.behindSpeed = speed;
            }
        }
        const bool inLine = std::abs(left - left_) < kInTheWay || std::abs(left - wantLeft_) < kInTheWay;
        if (inLine && rel > 1.0f && gap < n.lineGap) {
            n.lineGap = gap;
            n.lineSpeed = speed;
        }
        // Standing beside the last metres of the path, close to the line: in the bay at the stand.
        const bool closeBeside = std::abs(left - left_) < kInTheWay + kCloseBeside &&
                                 s > follower_.length() - kDrawingUp && std::abs(speed) < 0.5f;
        if (closeBeside && rel > 1.0f && gap < n.closeBesideGap) n.closeBesideGap = gap;
    }
    if (lane.empty()) return n;
    std::sort(lane.begin(), lane.end(), [](const LaneAhead& x, const LaneAhead& y) { return x.rel < y.rel; });
    n.lead = lane.front().body;
    n.leadGap = lane.front().rel - kBusLength;
    n.leadSpeed = lane.front().speed;
    // The queue standing or crawling ahead, to its front: the next vehicle closer than a bus length
    // and a margin to the one before it, and as slow, belongs to it.
    std::size_t front = 0;
    while (front + 1 < lane.size() && lane[front + 1].rel - lane[front].rel < kBusLength + 25.0f &&
           lane[front + 1].speed < 3.0f && lane[front].speed < 3.0f)
        ++front;
    n.front = lane[front].body;
    n.frontGap = lane[front].rel - kBusLength;
    n.roomBeyondFront = front + 1 < lane.size() ? lane[front + 1].rel - lane[front].rel - kBusLength : 1e6f;
    return n;
}

bool OpponentDriver::rightLaneClear(float length, float seconds) const {
    const float here = follower_.progress();
    if (here + length + 60.0f > follower_.length()) return false;
    for (float a = 0.0f; a <= length; a += 10.0f)
        if (follower_.curvatureAt(here + a) > kPassingBend) return false;
    const bd::RigidBody* body = controller ? controller->_rgbd : nullptr;
    const float mySpeed = body ? glm::dot(body->velocity(), follower_.headingAt(here)) : 0.0f;
    const bd::Vec3 me = transform().position();
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        const bd::RigidBody* other = traffic[i];
        if (!other || &other->object() == &object() || !other->object().activeInHierarchy()) continue;
        const bd::Vec3 p = other->transform().position();
        const float distance = glm::length(p - me);
        if (distance > kLookAround) continue;
        float left = 0.0f;
        const float rel = alongOf(i, p, distance, &left) - here;
        if (left > -laneWidth * 0.5f || left < -laneWidth * 1.9f) continue;  // not in the right lane
        const float speed = glm::dot(other->velocity(), follower_.headingAt(here + rel));
        if (speed < -1.0f) {
            if (rel < -kBusLength) continue;  // gone past
            // Coming the other way: it must still be well clear where the pass ends.
            if (rel + speed * seconds < length + 40.0f) return false;
        } else if (rel > -kBusLength && rel < length + 20.0f && (rel < 25.0f || speed < length / seconds + 1.0f)) {
            return false;  // in the right lane where the bus would drive, and no faster
        } else if (rel <= -kBusLength && rel > -60.0f && speed > std::min(mySpeed, 2.0f)) {
            return false;  // on the move behind in the right lane (passing too)
        }
    }
    return true;
}

void OpponentDriver::decideOvertaking(const Nearby& near, float speed, float dt, bool leadStopping) {
    const float cruise = cruiseSpeed / 3.6f;
    const bool crawling = near.leadSpeed < 3.0f || leadStopping;  // standing, or drawing up to a stand
    const bool slow = near.leadSpeed < 0.7f * cruise;
    if (!near.lead || !slow || near.leadGap > (crawling ? 60.0f : 45.0f)) {
        slowAhead_ = 0.0f;
        return;
    }
    slowAhead_ += dt;
    if (slowAhead_ < (crawling ? 0.5f : 3.0f)) return;
    // A standing queue is passed to its front; a slow vehicle alone.
    const bd::RigidBody* passed = crawling ? near.front : near.lead;
    const float passedGap = crawling ? near.frontGap : near.leadGap;
    const float room = crawling ? near.roomBeyondFront : (near.front == near.lead ? near.roomBeyondFront : 0.0f);
    if (room < 25.0f) return;
    const bool standing = crawling;
    // The pass: from here to a bus length and a margin past the one ahead, in the right lane.
    const float passSpeed = standing ? passingSpeed : std::min(cruise * kPassingBoost, near.leadSpeed + 7.0f);
    const float gain = std::max(2.0f, passSpeed - std::max(0.0f, near.leadSpeed));
    const float seconds = (passedGap + 2.0f * kBusLength + 8.0f) / gain + 3.0f;
    const float length = std::max(speed, passSpeed) * seconds;
    if (!rightLaneClear(length, seconds)) return;
    doing_ = Doing::Overtaking;
    overtaken_ = passed;
    slowest_ = 1e6f;
    timer_ = 0.0f;
    givingUp_ = false;
    wantLeft_ = -(laneWidth + 0.4f);  // with room from the one it passes
}

void OpponentDriver::followOvertaking(const Nearby& near) {
    const bool gone = !overtaken_ || !overtaken_->object().activeInHierarchy();
    float rel = -1e6f, speed = 0.0f;
    if (!gone) {
        const float s = along(overtaken_->transform().position(), nullptr);
        rel = s - follower_.progress();
        speed = glm::dot(overtaken_->velocity(), follower_.headingAt(s));
    }
    slowest_ = std::min(slowest_, speed);
    const bool passed = rel < -(kBusLength + 4.0f + 0.5f * std::max(0.0f, speed));
    if (!passed && !givingUp_) {
        // Not yet past its middle when something comes the other way, when it moves off again (a
        // pass is for what stands, slows down or crawls), or when it takes too long: drop back
        // behind it instead.
        const bool oncoming = near.lineGap < 80.0f && near.lineSpeed < -1.0f;
        const bool movesOff = speed > std::max(6.0f, slowest_ + 3.0f);
        givingUp_ = rel > -6.0f && (oncoming || movesOff || timer_ > 20.0f);
    }
    if (passed || (givingUp_ && rel > kBusLength + 2.0f)) {
        if (near.besideLeft) return;  // back into the lane once it is free beside
        if (passed) ++passes_;
        wantLeft_ = 0.0f;
        doing_ = Doing::Driving;
        overtaken_ = nullptr;
        givingUp_ = false;
        slowAhead_ = 0.0f;
    }
}

float OpponentDriver::decide(const Nearby& near, float forward, float speed, float dt, bool& hold) {
    const float here = follower_.progress();

    // What it does: in a filling station's bay it takes its fuel and waits for a gap in the lane; at
    // a stop it lets the passengers board; on the road it calls at the next
    // stop where passengers still wait, unless a bus stands or draws up there, takes fuel at the
    // filling stations, and passes what stands or crawls ahead.
    float standAt = follower_.length() - 3.0f;
    hold = false;
    switch (doing_) {
        case Doing::InBay:
        case Doing::AtStop: {
            hold = true;
            // A vehicle coming up the lane must have room to slow down behind the bus (one standing
            // there needs none); after a long wait a shorter gap will do.
            const float lead = timer_ > standFor_ + 20.0f ? 1.2f : 2.2f;
            // At a stop the bus stands in its lane already.
            const bool gap = doing_ == Doing::AtStop || near.behindSpeed < 0.5f ||
                             near.behindGap > 8.0f + lead * std::max(0.0f, near.behindSpeed);
            if (timer_ >= standFor_ && gap && (doing_ == Doing::AtStop || !near.besideLeft)) {
                doing_ = Doing::PullingOut;
                wantLeft_ = 0.0f;
            }
            break;
        }
        case Doing::PullingOut:
            if (std::abs(left_) < 0.3f) doing_ = Doing::Driving;
            break;
        case Doing::Overtaking: followOvertaking(near); break;
        case Doing::Driving: hold = waited_ < startDelay; break;
    }
    if (doing_ == Doing::Driving && !hold) {
        while (nextHalt_ < halts_.size() && standPoint(halts_[nextHalt_]) < here - 3.0f) ++nextHalt_;
        // The player's bus ahead slowing down for a stop: it takes the passengers there, and this
        // bus pulls out to pass it while it draws up.
        const float leadAt = here + near.leadGap + kBusLength;
        float stoppingAt = -1.0f;
        if (near.lead && near.lead->object().tag == kPlayerTag && near.leadSpeed < 11.0f && near.leadGap < 60.0f)
            for (std::size_t k = nextHalt_; k < halts_.size() && halts_[k].at < leadAt + 90.0f; ++k)
                if (!halts_[k].fuel && halts_[k].at > leadAt - 5.0f) stoppingAt = halts_[k].at;
        wantLeft_ = 0.0f;
        if (nextHalt_ < halts_.size()) {
            const Halt& h = halts_[nextHalt_];
            const bool waiting = h.fuel || !h.waiting || h.waiting->activeInHierarchy();
            // A vehicle (or the front of a queue) standing at the stop: the stop is taken.
            const float frontAt = here + near.frontGap + kBusLength;
            const bool busThere =
                !h.fuel &&
                ((near.lead && near.leadSpeed < 3.0f && frontAt > h.at - 25.0f && here + near.leadGap < h.at + 15.0f) ||
                 std::abs(stoppingAt - h.at) < 1.0f);
            if (!waiting || busThere) {
                ++nextHalt_;
            } else {
                // At a stop it stands in the lane, pulled in a little; at a filling station in the
                // bay, a little past its middle.
                standAt = standPoint(h);
                const float side = h.fuel ? bayLeft : stopPullIn;
                if (standAt - here < (h.fuel ? 42.0f : 50.0f)) wantLeft_ = side;
                if (here > standAt - 4.0f && std::abs(forward) < 0.6f) {
                    doing_ = h.fuel ? Doing::InBay : Doing::AtStop;
                    timer_ = 0.0f;
                    standFor_ = h.fuel ? refuelSeconds : dwellSeconds;
                    hold = true;
                    ++(h.fuel ? refuels_ : called_);
                    ++nextHalt_;
                }
            }
        }
        // No pass on the way into a place it stands at.
        if (doing_ == Doing::Driving && standAt - here > 150.0f) decideOvertaking(near, speed, dt, stoppingAt >= 0.0f);
    }

    return standAt;
}

float OpponentDriver::speedWanted(const Nearby& near, float speed, float standAt) const {
    // Cruise, slower for the bends ahead, down to a stand at a stop or the path's end, and a safe
    // distance to whatever is ahead in its line; while passing a bit over the cruise, but past a
    // standing bus no faster than passingSpeed, and dropping back when it gives up.
    const float here = follower_.progress();
    const float cruise = cruiseSpeed / 3.6f;
    const float cruiseNow = doing_ == Doing::Overtaking ? cruise * kPassingBoost : cruise;
    const PathFollower::SpeedLimits limits{
        .cruise = cruiseNow, .curveGrip = curveGrip, .curveBraking = braking, .stopBraking = stopBraking};
    float wanted = follower_.plannedSpeed(speed, limits, standAt);
    wanted = std::min(wanted, PathFollower::followingSpeed(near.lineGap, near.lineSpeed, 1.4f));
    // Drawing up to its stand it stops behind a bus standing in the bay beside it, not alongside.
    wanted = std::min(wanted, PathFollower::followingSpeed(near.closeBesideGap, 0.0f, 1.4f));
    if (doing_ == Doing::Overtaking && overtaken_) {
        const float rel = along(overtaken_->transform().position(), nullptr) - here;
        const float theirs = glm::dot(overtaken_->velocity(), follower_.headingAt(here + rel));
        if (givingUp_ && rel < kBusLength + 4.0f) wanted = std::min(wanted, std::max(0.0f, theirs - 1.5f));
        if (!givingUp_ && theirs < 3.0f && rel > -kBusLength) wanted = std::min(wanted, passingSpeed);
    }
    return wanted;
}

void OpponentDriver::fixedUpdate() {
    if (!controller || !path()) return;
    follower_.locate(transform().position());
    const bd::RigidBody* body = controller->_rgbd;
    const float speed = body ? glm::length(body->velocity()) : 0.0f;  // m/s
    const float forward = body ? glm::dot(body->velocity(), transform().forward()) : 0.0f;
    const float here = follower_.progress();
    const float remaining = follower_.length() - here;
    const float dt = time().fixedDeltaTime();
    waited_ += dt;
    timer_ += dt;
    const Nearby near = look();
    bool hold = false;
    const float standAt = decide(near, forward, speed, dt, hold);

    // The line: eased sideways at a rate that grows with speed (a bus turns out only as it rolls).
    const float shift = std::min(1.4f, 0.3f + 0.25f * speed) * dt;
    left_ = std::clamp(wantLeft_, left_ - shift, left_ + shift);
    float ahead = 0.0f;
    const float aim = here + PathFollower::lookahead(speed);
    const bd::Vec3 target = follower_.pointAt(aim) + follower_.leftAt(aim) * left_;
    controller->steerOverride = PathFollower::pursue(transform(), target, wheelbase, controller->maxSteerAngle, &ahead);

    float wanted = speedWanted(near, speed, standAt);
    if (ahead < 0.0f) wanted = std::min(wanted, 3.0f);  // facing away from the path: creep round
    if (hold) wanted = 0.0f;

    // The brake pedal is pressed only while rolling forwards (standing, it would reverse); rolling
    // backwards is stopped with the accelerator. Standing, the hand brake holds the bus.
    bool accelerate = !hold && (forward < wanted - 0.3f || forward < -0.3f);
    bool pressBrake = (forward > wanted + 0.5f && forward > 0.6f) || (hold && forward > 0.1f);
    bool handBraking = hold && std::abs(forward) < 1.0f;
    const bool inBay = remaining < 5.0f && std::abs(forward) < 0.6f;
    // Its bay at the stand taken by a bus standing there: its trip ends where it waits behind it.
    const bool standingAhead = (near.lineGap < 15.0f && std::abs(near.lineSpeed) < 0.5f) || near.closeBesideGap < 15.0f;
    const bool bayTaken = remaining < kDrawingUp && standingAhead && std::abs(forward) < 0.5f;
    if (inBay || bayTaken) arrived_ = true;
    if (arrived_ && !reported_) {
        reported_ = true;
        log().line(std::string(inBay ? "rival: in its bay" : "rival: at its stand, the bay taken") + " after " +
                   std::to_string(called_) + " stops called at, " + std::to_string(refuels_) + " fuel stops, " +
                   std::to_string(passes_) + " vehicles passed");
    }
    // Stood behind a bus in its bay a while, it leaves the road as from its bay rather than block
    // the lane at the stand for good.
    standingAtEnd_ = arrived_ && !inBay ? standingAtEnd_ + dt : 0.0f;
    if ((inBay || standingAtEnd_ > kLeavesBehindAfter) && leavesAtEnd) {
        // In its bay: the bus leaves the road.
        if (accelerator) accelerator->value = false;
        if (brake) brake->value = false;
        object().setActive(false);
        return;
    }
    if (arrived_) accelerate = pressBrake = false;
    if (accelerator) accelerator->value = accelerate;
    if (brake) brake->value = pressBrake;
    if (handBrake) handBrake->value = handBraking || arrived_;
}
