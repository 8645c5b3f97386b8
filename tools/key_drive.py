#!/usr/bin/env python3
"""A person-like drive with the keys only, in a real game window (for example under Xvfb).

Start the game with BUSDRIVE_TELEMETRY=FILE on the driving scene, then run
    tools/key_drive.py FILE
It reads what a driver sees from FILE (the route's lane once, then the bus ten times a second),
reacts as a person does, and presses and releases the arrow keys in the window with xdotool:
Up and Down for speed, Left and Right held until the on-screen wheel stands where the bend needs it.
It prints how far off the lane the bus strayed and exits 0 when the bus reached the end of the lane
without leaving the road.
"""
import math
import subprocess
import sys
import time

WHEELBASE = 7.8       # metres
MAX_STEER = 45.0      # degrees at full lock
FULL_LOCK_SPEED = 7.0  # m/s; above it full input gives less, falling with the square of speed
MIN_SHARE = 0.12
ON_ROAD = 3.0         # metres from the lane centre a bus may stray and still be on the road


def key(action, name):
    subprocess.run(["xdotool", action, name], check=False)


def share(mps):
    if mps <= FULL_LOCK_SPEED:
        return 1.0
    return max(MIN_SHARE, (FULL_LOCK_SPEED / mps) ** 2)


def main():
    path = sys.argv[1]
    screenshots = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    f = None
    while f is None:
        try:
            f = open(path)
        except OSError:
            time.sleep(0.5)
    lane = None
    while lane is None:
        line = f.readline()
        if line.startswith("lane"):
            nums = [float(v) for v in line.split()[2:]]
            lane = list(zip(nums[0::2], nums[1::2]))
        elif not line:
            time.sleep(0.2)
    along = [0.0]
    for a, b in zip(lane, lane[1:]):
        along.append(along[-1] + math.dist(a, b))

    def point_at(s, start):
        i = start
        while i + 1 < len(lane) and along[i + 1] < s:
            i += 1
        if i + 1 >= len(lane):
            return lane[-1]
        t = (s - along[i]) / max(along[i + 1] - along[i], 1e-3)
        return (lane[i][0] + (lane[i + 1][0] - lane[i][0]) * t, lane[i][1] + (lane[i + 1][1] - lane[i][1]) * t)

    near = 0
    steer_key = ""
    pedal_key = ""
    held_since = 0.0
    worst = 0.0
    worst_at = 0.0
    presses = 0
    last = None
    began = time.time()
    next_shot = 30.0
    while time.time() - began < 600:
        line = f.readline()
        while line:
            if line.startswith("bus"):
                last = [float(v) for v in line.split()[1:]]
            line = f.readline()
        if last is None:
            time.sleep(0.05)
            continue
        t, x, z, fx, fz, kph, wheel = last
        for i in range(near, min(near + 40, len(lane))):
            if math.dist((x, z), lane[i]) < math.dist((x, z), lane[near]):
                near = i
        seg = min(near, len(lane) - 2)
        dx, dz = lane[seg + 1][0] - lane[seg][0], lane[seg + 1][1] - lane[seg][1]
        n = math.hypot(dx, dz) or 1.0
        offset = ((x - lane[seg][0]) * dz - (z - lane[seg][1]) * dx) / n
        if along[near] > 150.0 and abs(offset) > worst:  # past the stand's forecourt
            worst, worst_at = abs(offset), along[near]
        if along[near] >= along[-1] - 40.0:
            break
        mps = kph / 3.6
        ahead = 12.0 + 0.8 * mps
        tx, tz = point_at(along[near] + ahead, near)
        # The target in the bus's frame: right and forward.
        rx, rz = fz, -fx
        px, pz = tx - x, tz - z
        lx, lz = px * rx + pz * rz, px * fx + pz * fz
        alpha = math.atan2(lx, lz)
        steer_deg = math.degrees(math.atan(2.0 * WHEELBASE * math.sin(alpha) / ahead))
        aim = steer_deg / (MAX_STEER * share(mps))
        sharpest = 0.0
        d = 0.0
        while d < 40.0 + mps * 3.0:
            a, b, c = point_at(along[near] + d, near), point_at(along[near] + d + 10, near), point_at(along[near] + d + 20, near)
            u = (b[0] - a[0], b[1] - a[1])
            v = (c[0] - b[0], c[1] - b[1])
            nu, nv = math.hypot(*u) or 1.0, math.hypot(*v) or 1.0
            cos = max(-1.0, min(1.0, (u[0] * v[0] + u[1] * v[1]) / (nu * nv)))
            sharpest = max(sharpest, math.acos(cos) / 10.0)
            d += 10.0
        bend_kph = max(20.0, min(55.0, math.sqrt(2.2 / max(sharpest, 1e-4)) * 3.6))

        now = time.time()
        want = "Right" if wheel < aim - 0.06 else "Left" if wheel > aim + 0.06 else ""
        if want != steer_key and now - held_since >= 0.1:
            if steer_key:
                key("keyup", steer_key)
            if want:
                key("keydown", want)
                presses += 1
            steer_key, held_since = want, now
        pedal = "Up" if kph < bend_kph - 3.0 else "Down" if kph > bend_kph + 6.0 else ""
        if pedal != pedal_key:
            if pedal_key:
                key("keyup", pedal_key)
            if pedal:
                key("keydown", pedal)
            pedal_key = pedal
        if screenshots and t >= next_shot:
            key("key", "F12")
            next_shot += 45.0
        time.sleep(0.05)
    for k in (steer_key, pedal_key):
        if k:
            key("keyup", k)
    reached = along[near] >= along[-1] - 60.0
    print(f"keys-only drive of {len(lane)} lane points: {along[near]:.0f} of {along[-1]:.0f} m, "
          f"{presses} steering presses, widest {worst:.2f} m off the lane at {worst_at:.0f} m, "
          f"trip time {last[0] if last else 0:.0f} s")
    return 0 if reached and worst < ON_ROAD else 1


if __name__ == "__main__":
    sys.exit(main())
