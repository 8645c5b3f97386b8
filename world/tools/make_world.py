#!/usr/bin/env python3
"""Writes data/world.json: the island's places, roads, start placements, route table and route
objects (terminals, bus stops, checkpoints, gas stations, map volumes).

This script is the source of the island: data/world.json is its output and is not edited by hand.
Change the tables here and remake the file (python3 world/tools/make_world.py > data/world.json);
the ctest WorldFileIsGenerated remakes it and fails when the shipped file differs. It repeats the C++
centre-line rule (centripetal Catmull-Rom, world/CentreLine.cpp) so that the distances along roads
it writes ("at", metres from a road's first point) match what the game computes; the tests in
tests/world check every route against the C++ geometry.
"""
import heapq
import json
import math
import sys

# ---- scale ------------------------------------------------------------------------------------
ORIGIN = (6.93, 79.86)            # Colombo
SCALE = 38.0                      # one game metre stands for SCALE real metres (horizontally)
UP = 0.028                        # game metres of height per real metre of elevation: the steepest
                                  # climb (Kumbalwela to Ella) is then under 6 %, which the bus's brake
                                  # pedal still holds going down
M_LAT = 111320.0 / SCALE
M_LON = 111320.0 * math.cos(math.radians(6.5)) / SCALE

LANE = 3.5
SHOULDER = 1.5
SETBACK = 18.0

# ---- places: id, name, lat, lon, elevation (real metres), kind ---------------------------------
PLACES = [
    ("colombo", "Colombo", 6.93, 79.86, 5, "town"),
    ("moratuwa", "Moratuwa", 6.77, 79.88, 5, "small town"),
    ("panadura", "Panadura", 6.71, 79.90, 5, "town"),
    ("kalutara", "Kalutara", 6.59, 79.96, 5, "small town"),
    ("beruwala", "Beruwala", 6.48, 79.98, 5, "small town"),
    ("bentota", "Bentota", 6.42, 80.00, 5, "small town"),
    ("ambalangoda", "Ambalangoda", 6.24, 80.05, 5, "small town"),
    ("hikkaduwa", "Hikkaduwa", 6.14, 80.10, 5, "small town"),
    ("galle", "Galle", 6.05, 80.22, 5, "town"),
    ("weligama", "Weligama", 5.97, 80.43, 5, "small town"),
    ("matara", "Matara", 5.95, 80.55, 5, "town"),
    ("dikwella", "Dikwella", 5.97, 80.69, 10, "small town"),
    ("tangalle", "Tangalle", 6.02, 80.79, 10, "small town"),
    ("nonagama", "Nonagama", 6.12, 81.01, 20, "junction"),
    ("hambantota", "Hambantota", 6.12, 81.12, 10, "town"),
    ("weerawila", "Weerawila", 6.27, 81.23, 30, "junction"),
    ("tissamaharama", "Tissamaharama", 6.28, 81.29, 40, "small town"),
    ("kataragama", "Kataragama", 6.41, 81.33, 60, "town"),
    ("thanamalwila", "Thanamalwila", 6.44, 81.13, 100, "junction"),
    ("wellawaya", "Wellawaya", 6.74, 81.10, 200, "junction"),
    ("kumbalwela", "Kumbalwela", 6.835, 81.045, 800, "junction"),
    ("ella", "Ella", 6.8698, 81.045, 1000, "small town"),
    ("badulla", "Badulla", 6.99, 81.06, 680, "town"),
    ("bandarawela", "Bandarawela", 6.83, 80.99, 1230, "town"),
    ("haputale", "Haputale", 6.77, 80.96, 1430, "small town"),
    ("belihuloya", "Belihuloya", 6.72, 80.77, 600, "small town"),
    ("balangoda", "Balangoda", 6.65, 80.70, 500, "town"),
    ("pelmadulla", "Pelmadulla", 6.62, 80.54, 200, "junction"),
    ("ratnapura", "Ratnapura", 6.68, 80.40, 130, "town"),
    ("kuruwita", "Kuruwita", 6.78, 80.37, 100, "small town"),
    ("eheliyagoda", "Eheliyagoda", 6.85, 80.27, 80, "small town"),
    ("avissawella", "Avissawella", 6.95, 80.20, 50, "small town"),
    ("ingiriya", "Ingiriya", 6.74, 80.16, 60, "small town"),
    ("horana", "Horana", 6.72, 80.06, 40, "small town"),
    ("udawalawe", "Udawalawe", 6.47, 80.89, 100, "junction"),
    ("embilipitiya", "Embilipitiya", 6.34, 80.85, 70, "town"),
    ("buttala", "Buttala", 6.76, 81.24, 150, "small town"),
    ("monaragala", "Monaragala", 6.87, 81.35, 200, "town"),
]
# Short always-open stubs: a bus stand beside a town, offset (game metres) east, north.
STANDS = [
    ("colomboFort", "Colombo Fort", "colombo", (-55.0, 140.0)),
    ("badullaStand", "Badulla bus stand", "badulla", (0.0, 220.0)),
    ("kataragamaStand", "Kataragama bus stand", "kataragama", (105.0, 105.0)),
    ("embilipitiyaStand", "Embilipitiya bus stand", "embilipitiya", (-150.0, 0.0)),
]

# ---- roads: id, section (None = always open), name, path (place ids and [lat, lon] bends) ------
ROADS = [
    ("colomboFort", None, "Colombo Fort to Colombo", ["colomboFort", "colombo"]),
    ("coast", None, "Galle Road (A2) along the coast",
     ["colombo", "moratuwa", "panadura", "kalutara", "beruwala", "bentota", "ambalangoda",
      "hikkaduwa", "galle"]),
    ("ratnapuraPelmadulla", None, "Ratnapura to Pelmadulla (A4)", ["ratnapura", "pelmadulla"]),
    ("badullaStand", None, "Badulla bus stand road", ["badulla", "badullaStand"]),
    ("kataragamaStand", None, "Kataragama bus stand road", ["kataragama", "kataragamaStand"]),
    ("embilipitiyaStand", None, "Embilipitiya bus stand road", ["embilipitiya", "embilipitiyaStand"]),
    ("galleNonag", "galleNonag", "Galle - Matara - Tangalle - Nonagama (A2)",
     ["galle", "weligama", "matara", "dikwella", "tangalle", "nonagama"]),
    ("nonagmWerawl", "nonagmWerawl", "Nonagama - Hambantota - Weerawila",
     ["nonagama", "hambantota", "weerawila"]),
    ("colomKath", "colomKath", "Weerawila - Tissamaharama - Kataragama",
     ["weerawila", "tissamaharama", "kataragama"]),
    ("badulKatharg", "badulKatharg", "Kataragama - Weerawila inland road",
     ["kataragama", [6.40, 81.27], [6.36, 81.25], "weerawila"]),
    ("werawThanamal", "werawThanamal", "Weerawila - Thanamalwila",
     ["weerawila", [6.31, 81.18], "thanamalwila"]),
    ("thanamalWelawy", "thanamalWelawy", "Thanamalwila - Wellawaya (A2)",
     ["thanamalwila", "wellawaya"]),
    ("wellawKubl", "wellawKubl", "Wellawaya - Kumbalwela (A23)", ["wellawaya", "kumbalwela"]),
    ("kubalBadu", "kubalBadu", "Kumbalwela - Badulla (A16)",
     ["kumbalwela", [6.85, 81.085], [6.92, 81.095], "badulla"]),
    ("kubalBan", "kubalBan", "Kumbalwela - Ella - Bandarawela",
     ["kumbalwela", [6.8521, 81.0484], "ella", [6.8743, 81.0295], [6.866, 81.012], "bandarawela"]),
    ("welawMonarg", "welawMonarg", "Wellawaya - Buttala - Monaragala",
     ["wellawaya", "buttala", "monaragala"]),
    ("coloRathn", "coloRathn", "Colombo - Avissawella - Ratnapura (A4)",
     ["colombo", "avissawella", "eheliyagoda", "kuruwita", "ratnapura"]),
    ("panaduRathn", "panaduRathn", "Panadura - Horana - Ratnapura",
     ["panadura", "horana", "ingiriya", "ratnapura"]),
    ("palmUdawal", "palmUdawal", "Pelmadulla - Udawalawe (A18)",
     ["pelmadulla", [6.55, 80.60], "udawalawe"]),
    ("udawlMbilip", "udawlMbilip", "Udawalawe - Embilipitiya", ["udawalawe", "embilipitiya"]),
    ("nonagMbilip", "nonagMbilip", "Nonagama - Embilipitiya", ["nonagama", "embilipitiya"]),
    ("udawlThanam", "udawlThanam", "Udawalawe - Thanamalwila", ["udawalawe", "thanamalwila"]),
    ("palmaduBalng", "palmaduBalng", "Pelmadulla - Balangoda - Haputale - Bandarawela - Badulla",
     ["pelmadulla", "balangoda", "belihuloya", "haputale", "bandarawela", [6.87, 80.965],
      [6.94, 81.02], "badulla"]),
]
# Winding stretches (hill roads): road, from place, to place, amplitude (game m), wavelength (game m)
WINDING = [
    ("palmaduBalng", "belihuloya", "haputale", 55.0, 280.0),
    ("palmaduBalng", "balangoda", "belihuloya", 40.0, 250.0),
]

SECTIONS = ["galleNonag", "nonagmWerawl", "badulKatharg", "werawThanamal", "thanamalWelawy",
            "wellawKubl", "kubalBadu", "kubalBan", "welawMonarg", "coloRathn", "palmUdawal",
            "udawlMbilip", "nonagMbilip", "udawlThanam", "palmaduBalng", "panaduRathn", "colomKath"]

# code, board, baseRod, sections, whelRod, destination place
ROUTES = [
    ("r2b", "Colombo Ambalangoda", 0, [], 0, "ambalangoda"),
    ("r2g", "Colombo Galle", 0, ["galleNonag"], 0, "galle"),
    ("r2t", "Colombo Matara", 0, ["galleNonag"], 1, "matara"),
    ("r32h", "Colombo Hambanthota", 0, ["galleNonag", "nonagmWerawl"], 2, "hambantota"),
    ("r32k", "Colombo Katharagama", 0, ["galleNonag", "nonagmWerawl", "colomKath"], 4, "kataragama"),
    ("r122r", "Colombo Rathnapura", 0, ["coloRathn"], 5, "ratnapura"),
    ("r122l", "Colombo Embilipitiya", 0, ["coloRathn", "palmUdawal", "udawlMbilip"], 3, "embilipitiya"),
    ("r122g", "Colombo Monaragala", 0,
     ["coloRathn", "palmUdawal", "udawlThanam", "thanamalWelawy", "welawMonarg"], 9, "monaragala"),
    ("r99b", "Colombo Badulla", 0, ["coloRathn", "palmaduBalng"], 8, "badulla"),
    ("r31n", "Matara Bandarawela", 2,
     ["galleNonag", "nonagmWerawl", "werawThanamal", "thanamalWelawy", "wellawKubl", "kubalBan"], 7,
     "bandarawela"),
    ("r35g", "Matara Monaragala", 2,
     ["galleNonag", "nonagmWerawl", "werawThanamal", "thanamalWelawy", "welawMonarg"], 9, "monaragala"),
    ("r11t", "Matara Embilipitiya", 2, ["galleNonag", "nonagMbilip"], 3, "embilipitiya"),
    ("r32g", "Katharagama Galle", 3, ["galleNonag", "nonagmWerawl", "colomKath"], 4, "kataragama"),
    ("r31b", "Galle Badulla", 3,
     ["galleNonag", "nonagmWerawl", "werawThanamal", "thanamalWelawy", "wellawKubl", "kubalBadu"], 8,
     "badulla"),
    ("r320n", "Badulla Balangoda", 5, ["palmaduBalng"], 0, "balangoda"),
    ("r998b", "Katharagama Badulla", 1,
     ["badulKatharg", "werawThanamal", "thanamalWelawy", "wellawKubl", "kubalBadu"], 8, "badulla"),
    ("r230l", "Panadura Embilipitiya", 4, ["panaduRathn", "palmUdawal", "udawlMbilip"], 3, "embilipitiya"),
    ("r64b", "Panadura Badulla", 4, ["panaduRathn", "palmaduBalng"], 8, "badulla"),
    ("r11l", "Galle Embilipitiya", 3, ["galleNonag", "nonagMbilip"], 3, "embilipitiya"),
    ("r320k", "Panadura Katharagama", 4, ["galleNonag", "nonagmWerawl", "colomKath"], 0, "kataragama"),
    ("r320g", "Panadura Monaragala", 4,
     ["panaduRathn", "palmUdawal", "udawlThanam", "thanamalWelawy", "welawMonarg"], 9, "monaragala"),
    ("r0", "Colombo Galle", 0, [], None, "galle"),
]
FALLBACK = {"code": "fallback", "board": "Colombo Galle", "sections": ["welawMonarg"], "whelRod": 0,
            "destination": "galle"}
R0_PLAN_OBJECT = 0

# ---- geometry (the same rule as world/CentreLine.cpp) -----------------------------------------

def project(lat, lon, elev):
    return ((lon - ORIGIN[1]) * M_LON, elev * UP, (lat - ORIGIN[0]) * M_LAT)


def unproject(x, z):
    return (ORIGIN[0] + z / M_LAT, ORIGIN[1] + x / M_LON)


def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def mul(a, k): return (a[0] * k, a[1] * k, a[2] * k)
def length(a): return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
def lerp(a, b, t): return add(mul(a, 1 - t), mul(b, t))


def centre_line(ctrl):
    """Samples of the centripetal Catmull-Rom through ctrl; returns (points, s, s_at_ctrl)."""
    n = len(ctrl)
    pts = [add(ctrl[0], sub(ctrl[0], ctrl[1]))] + list(ctrl) + [add(ctrl[-1], sub(ctrl[-1], ctrl[-2]))]
    out = [ctrl[0]]
    at_ctrl = [0.0]
    for i in range(n - 1):
        p0, p1, p2, p3 = pts[i], pts[i + 1], pts[i + 2], pts[i + 3]
        t0 = 0.0
        t1 = t0 + max(math.sqrt(length(sub(p1, p0))), 1e-6)
        t2 = t1 + max(math.sqrt(length(sub(p2, p1))), 1e-6)
        t3 = t2 + max(math.sqrt(length(sub(p3, p2))), 1e-6)
        steps = max(2, int(math.ceil(length(sub(p2, p1)) / 2.0)))
        for k in range(1, steps + 1):
            if k == steps:
                out.append(p2)
                continue
            t = t1 + (t2 - t1) * k / steps
            a1 = add(mul(p0, (t1 - t) / (t1 - t0)), mul(p1, (t - t0) / (t1 - t0)))
            a2 = add(mul(p1, (t2 - t) / (t2 - t1)), mul(p2, (t - t1) / (t2 - t1)))
            a3 = add(mul(p2, (t3 - t) / (t3 - t2)), mul(p3, (t - t2) / (t3 - t2)))
            b1 = add(mul(a1, (t2 - t) / (t2 - t0)), mul(a2, (t - t0) / (t2 - t0)))
            b2 = add(mul(a2, (t3 - t) / (t3 - t1)), mul(a3, (t - t1) / (t3 - t1)))
            out.append(add(mul(b1, (t2 - t) / (t2 - t1)), mul(b2, (t - t1) / (t2 - t1))))
        at_ctrl.append(None)
    s = [0.0]
    for i in range(1, len(out)):
        s.append(s[-1] + length(sub(out[i], out[i - 1])))
    # s at each control point: control point i is sample index sum of steps
    idx = 0
    at_ctrl = [0.0]
    for i in range(n - 1):
        steps = max(2, int(math.ceil(length(sub(pts[i + 2], pts[i + 1])) / 2.0)))
        idx += steps
        at_ctrl.append(s[idx])
    return out, s, at_ctrl


def r1(v): return round(v, 1)
def r5(v): return round(v, 5)


# ---- build the network ----------------------------------------------------------------------

place_info = {}
for pid, name, lat, lon, elev, kind in PLACES:
    place_info[pid] = {"id": pid, "name": name, "lat": lat, "lon": lon, "elev": elev, "kind": kind}
for pid, name, town, (dx, dz) in STANDS:
    t = place_info[town]
    x, _, z = project(t["lat"], t["lon"], t["elev"])
    lat, lon = unproject(x + dx, z + dz)
    place_info[pid] = {"id": pid, "name": name, "lat": r5(lat), "lon": r5(lon), "elev": t["elev"],
                       "kind": "bus stand"}


def place_pos(pid):
    p = place_info[pid]
    return project(p["lat"], p["lon"], p["elev"])


def expand_path(road_id, path):
    """Adds gentle bends on long straight stretches and the winding hill stretches; returns the
    JSON path (place ids and [lat, lon, elev] bends)."""
    # resolve to (kind, value, pos, elev)
    items = []
    for it in path:
        if isinstance(it, str):
            items.append((it, place_pos(it), place_info[it]["elev"]))
        else:
            items.append((None, None, None, it))
    # fill in bend positions and elevations (interpolated between neighbouring places by index)
    resolved = []
    for i, it in enumerate(items):
        if it[0] is not None:
            resolved.append(it)
            continue
        lat, lon = it[3]
        j = i - 1
        while items[j][0] is None: j -= 1
        k = i + 1
        while items[k][0] is None: k += 1
        f = (i - j) / (k - j)
        elev = items[j][2] * (1 - f) + items[k][2] * f
        resolved.append((None, project(lat, lon, elev), elev))
    out = []
    for i in range(len(resolved)):
        cur = resolved[i]
        if i > 0:
            prev = resolved[i - 1]
            a, b = prev[1], cur[1]
            d = sub(b, a)
            dist = math.hypot(d[0], d[2])
            side = (-d[2] / dist, d[0] / dist)  # perpendicular in x,z
            wind = None
            for rid, pa, pb, amp, wl in WINDING:
                if rid == road_id and prev[0] == pa and cur[0] == pb:
                    wind = (amp, wl)
            if wind:
                amp, wl = wind
                waves = max(1, round(dist / wl))
                n = waves * 8
                for k in range(1, n):
                    f = k / n
                    env = min(1.0, 2 * waves * f, 2 * waves * (1 - f))
                    off = amp * env * math.sin(2 * math.pi * waves * f)
                    x = a[0] + d[0] * f + side[0] * off
                    z = a[2] + d[2] * f + side[1] * off
                    elev = prev[2] * (1 - f) + cur[2] * f
                    lat, lon = unproject(x, z)
                    out.append([r5(lat), r5(lon), round(elev, 1)])
            elif dist > 260.0:
                n = int(dist // 260.0) + 1
                for k in range(1, n):
                    f = k / n
                    off = 0.035 * dist / n * (1 if (k + i) % 2 else -1) * 1.6
                    x = a[0] + d[0] * f + side[0] * off
                    z = a[2] + d[2] * f + side[1] * off
                    elev = prev[2] * (1 - f) + cur[2] * f
                    lat, lon = unproject(x, z)
                    out.append([r5(lat), r5(lon), round(elev, 1)])
        if cur[0] is not None:
            out.append(cur[0])
        else:
            lat, lon = unproject(cur[1][0], cur[1][2])
            out.append([r5(lat), r5(lon), round(cur[2], 1)])
    return out


roads = {}
for rid, section, name, path in ROADS:
    jpath = expand_path(rid, path)
    ctrl, places_on = [], []
    for it in jpath:
        if isinstance(it, str):
            ctrl.append(place_pos(it))
            places_on.append(it)
        else:
            ctrl.append(project(it[0], it[1], it[2]))
            places_on.append(None)
    pts, s, at_ctrl = centre_line(ctrl)
    roads[rid] = {"id": rid, "section": section, "name": name, "path": jpath, "pts": pts, "s": s,
                  "len": s[-1],
                  "places": [(p, at_ctrl[i]) for i, p in enumerate(places_on) if p is not None]}

# nodes: road ends and places shared by two or more roads
use_count = {}
for r in roads.values():
    for p, _ in r["places"]:
        use_count[p] = use_count.get(p, 0) + 1
nodes = set()
for r in roads.values():
    nodes.add(r["places"][0][0])
    nodes.add(r["places"][-1][0])
    for p, _ in r["places"]:
        if use_count[p] > 1:
            nodes.add(p)

edges = {}  # node -> list of (node, road, s_from, s_to)
for r in roads.values():
    ns = [(p, s) for p, s in r["places"] if p in nodes]
    for (pa, sa), (pb, sb) in zip(ns, ns[1:]):
        edges.setdefault(pa, []).append((pb, r["id"], sa, sb))
        edges.setdefault(pb, []).append((pa, r["id"], sb, sa))


def place_s(rid, pid):
    for p, s in roads[rid]["places"]:
        if p == pid:
            return s
    raise KeyError(pid)


def is_open(rid, sections):
    sec = roads[rid]["section"]
    return sec is None or sec in sections


def towards_dir(rid, at, pid):
    return 1 if place_s(rid, pid) > at else -1


# ---- start placements and terminals -------------------------------------------------------------
def stand_len(rid): return roads[rid]["len"]

BASEROD = [
    {"index": 0, "town": "colombo", "road": "colomboFort", "at": 25.0, "towards": "colombo"},
    {"index": 1, "town": "kataragama", "road": "kataragamaStand",
     "at": r1(stand_len("kataragamaStand") - 30.0), "towards": "kataragama"},
    {"index": 2, "town": "matara", "road": "galleNonag", "at": r1(place_s("galleNonag", "matara") + 40.0),
     "towards": "nonagama"},
    {"index": 3, "town": "galle", "road": "coast", "at": r1(place_s("coast", "galle") - 60.0),
     "towards": "galle"},
    {"index": 4, "town": "panadura", "road": "coast", "at": r1(place_s("coast", "panadura") - 60.0),
     "towards": "galle"},
    {"index": 5, "town": "badulla", "road": "badullaStand", "at": r1(stand_len("badullaStand") - 30.0),
     "towards": "badulla"},
]
FALLBACK["start"] = {"road": "colomboFort", "at": 25.0, "towards": "colombo", "town": "colombo"}


def stand_terminal(rid, stand):
    return {"road": rid, "at": r1(roads[rid]["len"] * 0.55), "towards": stand}


def before(rid, pid, towards, dist=70.0):
    s = place_s(rid, pid)
    if towards == pid:
        d = 1 if s > 0 else -1
    else:
        d = 1 if place_s(rid, towards) > s else -1
    return {"road": rid, "at": r1(s - d * dist), "towards": towards}


TERMINALS = {
    0: [("ambalangoda", ["r2b"], before("coast", "ambalangoda", "galle")),
        ("galle", ["r2g", "r0", "fallback"], before("coast", "galle", "galle", 120.0)),
        ("balangoda", ["r320n"], before("palmaduBalng", "balangoda", "pelmadulla", -100.0)),
        ("kataragama", ["r320k"], stand_terminal("kataragamaStand", "kataragamaStand"))],
    1: [("matara", ["r2t"], before("galleNonag", "matara", "matara"))],
    2: [("hambantota", ["r32h"], before("nonagmWerawl", "hambantota", "weerawila"))],
    3: [("embilipitiya", ["r122l", "r11t", "r230l", "r11l"],
         stand_terminal("embilipitiyaStand", "embilipitiyaStand"))],
    4: [("kataragama", ["r32k", "r32g"], stand_terminal("kataragamaStand", "kataragamaStand"))],
    5: [("ratnapura", ["r122r"], before("coloRathn", "ratnapura", "ratnapura"))],
    6: [],
    7: [("bandarawela", ["r31n"], before("kubalBan", "bandarawela", "bandarawela"))],
    8: [("badulla", ["r99b", "r31b", "r998b", "r64b"], stand_terminal("badullaStand", "badullaStand"))],
    9: [("monaragala", ["r122g", "r35g", "r320g"], before("welawMonarg", "monaragala", "monaragala"))],
}

# ---- planner -------------------------------------------------------------------------------------

def plan(start, target, sections):
    """start/target: dict road, at, towards. Returns list of legs (road, from, to)."""
    sr, ss = start["road"], start["at"]
    sd = towards_dir(sr, ss, start["towards"])
    tr, ts = target["road"], target["at"]
    td = towards_dir(tr, ts, target["towards"])
    best = (math.inf, None)
    if sr == tr and sd == td and (ts - ss) * sd > 0:
        best = (abs(ts - ss), [(sr, ss, ts)])
    # first node ahead of the start
    ns = [(p, s) for p, s in roads[sr]["places"] if p in nodes]
    ahead = [(p, s) for p, s in ns if (s - ss) * sd > 0]
    ahead.sort(key=lambda ps: abs(ps[1] - ss))
    first = ahead[0]
    dist = {first[0]: abs(first[1] - ss)}
    prev = {first[0]: None}
    leg_in = {first[0]: (sr, ss, first[1])}
    heap = [(dist[first[0]], first[0])]
    while heap:
        d, n = heapq.heappop(heap)
        if d > dist[n]:
            continue
        for m, rid, sa, sb in edges.get(n, []):
            if not is_open(rid, sections):
                continue
            nd = d + abs(sb - sa)
            if nd < dist.get(m, math.inf):
                dist[m] = nd
                prev[m] = n
                leg_in[m] = (rid, sa, sb)
                heapq.heappush(heap, (nd, m))
    # target reached from the node behind it (travel direction td)
    tns = [(p, s) for p, s in roads[tr]["places"] if p in nodes]
    behind = [(p, s) for p, s in tns if (ts - s) * td > 0]
    behind.sort(key=lambda ps: abs(ps[1] - ts))
    if behind and behind[0][0] in dist:
        p, s = behind[0]
        total = dist[p] + abs(ts - s)
        if total < best[0]:
            legs = [(tr, s, ts)]
            n = p
            while n is not None:
                legs.append(leg_in[n])
                n = prev[n]
            legs.reverse()
            best = (total, legs)
    if best[1] is None:
        raise RuntimeError("no path")
    # merge consecutive legs on the same road in the same direction
    merged = []
    for leg in best[1]:
        if merged and merged[-1][0] == leg[0] and merged[-1][2] == leg[1] and \
                (merged[-1][2] - merged[-1][1]) * (leg[2] - leg[1]) > 0:
            merged[-1] = (leg[0], merged[-1][1], leg[2])
        else:
            merged.append(leg)
    return merged


def path_len(legs):
    return sum(abs(b - a) for _, a, b in legs)


def path_at(legs, d):
    """(road, s, dir) at path distance d."""
    acc = 0.0
    for rid, a, b in legs:
        L = abs(b - a)
        if d <= acc + L + 1e-9:
            dirn = 1 if b > a else -1
            return rid, a + dirn * (d - acc), dirn
        acc += L
    rid, a, b = legs[-1]
    return rid, b, 1 if b > a else -1


def path_dist(legs, rid, s, dirn=None):
    """Path distance of road point (rid, s) travelled in dirn (None: either), or None."""
    acc = 0.0
    for r, a, b in legs:
        d = 1 if b > a else -1
        lo, hi = min(a, b), max(a, b)
        if r == rid and lo - 1e-6 <= s <= hi + 1e-6 and (dirn is None or dirn == d):
            return acc + abs(s - a)
        acc += abs(b - a)
    return None


def places_passed(legs):
    out = []
    acc = 0.0
    for rid, a, b in legs:
        lo, hi = min(a, b), max(a, b)
        items = [(p, s) for p, s in roads[rid]["places"] if lo - 1e-6 <= s <= hi + 1e-6]
        items.sort(key=lambda ps: abs(ps[1] - a))
        for p, s in items:
            if not out or out[-1][0] != p:
                out.append((p, acc + abs(s - a), rid, s))
        acc += abs(b - a)
    return out


def nearest_place_name(rid, s):
    best = min(roads[rid]["places"], key=lambda ps: abs(ps[1] - s))
    return place_info[best[0]]["name"]


# ---- route objects ---------------------------------------------------------------------------

def where_json(rid, s, dirn):
    # "towards" is the road's last place for forward travel, its first for backward travel
    towards = roads[rid]["places"][-1][0] if dirn > 0 else roads[rid]["places"][0][0]
    return {"road": rid, "at": r1(s), "towards": towards}


route_rows = {r[0]: r for r in ROUTES}
# metres from a route's start within which no checkpoint lies
FIRST_STRETCH = 350.0
objects = []
for obj in range(10):
    served = [r for r in ROUTES if (r[4] if r[4] is not None else R0_PLAN_OBJECT) == obj]
    if obj == 0:
        served = served + [("fallback", FALLBACK["board"], None, FALLBACK["sections"], 0, "galle")]
    terminals = []
    for place, serves, where in TERMINALS[obj]:
        terminals.append({"id": f"{place}", "place": place, "serves": serves, **where})
    plans = []
    for code, board, base, sections, _, dest in served:
        start = BASEROD[base] if base is not None else FALLBACK["start"]
        term = next(t for t in terminals if code in t["serves"])
        legs = plan(start, term, set(sections))
        plans.append((code, legs, start, dest))
    plans.sort(key=lambda p: -path_len(p[1]))

    checkpoints, gas, stops, maps = [], [], [], []
    cp_places = set()

    def in_first_stretch(rid, s):
        # the rival and the player leave the stand together: no checkpoint is won on the way out
        return any((lambda pd: pd is not None and pd < FIRST_STRETCH)(path_dist(l, rid, s)) for _, l, _, _ in plans)

    for code, legs, start, dest in plans:
        for p, d, rid, s in places_passed(legs):
            if p in (start["town"], dest) or p in cp_places or place_info[p]["kind"] == "bus stand":
                continue
            if in_first_stretch(rid, s):
                continue
            cp_places.add(p)
            checkpoints.append({"locatBus": place_info[p]["name"], "road": rid, "at": r1(s)})

    def item_dists(legs, items, directional=True):
        out = []
        for it in items:
            d = towards_dir(it["road"], it["at"], it["towards"]) if directional else None
            pd = path_dist(legs, it["road"], it["at"], d)
            if pd is not None:
                out.append(pd)
        return sorted(out)

    def avoid_list(legs, L):
        bad = [0.0, L]
        for p, d, rid, s in places_passed(legs):
            bad.append(d)
        for t in terminals:
            pd = path_dist(legs, t["road"], t["at"])
            if pd is not None:
                bad.append(pd)
        for g in gas:
            pd = path_dist(legs, g["road"], g["at"])
            if pd is not None:
                bad.append(pd)
        return bad

    # gas stations: at least one per route, near the middle
    for code, legs, start, dest in plans:
        L = path_len(legs)
        if item_dists(legs, gas):
            continue
        bad = avoid_list(legs, L)
        for k in range(0, 400):
            for sign in (1, -1):
                d = L * 0.45 + sign * k * 5.0
                if all(abs(d - b) > 70.0 for b in bad) and 150 < d < L - 150:
                    rid, s, dirn = path_at(legs, d)
                    if s < SETBACK + 40 or s > roads[rid]["len"] - SETBACK - 40:
                        continue
                    gas.append({"name": "Ceypetco " + nearest_place_name(rid, s), **where_json(rid, s, dirn)})
                    break
            else:
                continue
            break

    # map volumes: one just after each route's start and one at the middle
    for code, legs, start, dest in plans:
        L = path_len(legs)
        have = item_dists(legs, maps, directional=False)
        for want in (60.0, L * 0.5):
            if any(abs(h - want) < 150 for h in have):
                continue
            rid, s, dirn = path_at(legs, want)
            maps.append({"road": rid, "at": r1(s)})
            have.append(want)

    # bus stops: every 410 to 690 m on the left of every route, shared between routes of the object
    covered = []  # (road, dir, lo, hi) covered by routes already given stops
    for code, legs, start, dest in plans:
        L = path_len(legs)
        step = 5.0
        n = int(L // step)
        bad = avoid_list(legs, L)
        existing = item_dists(legs, stops)

        def allowed(d):
            if d < 120 or d > L - 40:
                return False
            if any(abs(d - b) < 45.0 for b in bad):
                return False
            rid, s, dirn = path_at(legs, d)
            if s < SETBACK + 25 or s > roads[rid]["len"] - SETBACK - 25:
                return False
            for r, dd, lo, hi in covered:
                if r == rid and dd == dirn and lo - 30 <= s <= hi + 30:
                    return False
            return True

        anchors = [("start", 0.0)] + [("stop", e) for e in existing] + [("end", L)]
        new = []
        for (ka, a), (kb, b) in zip(anchors, anchors[1:]):
            def ok_gap(g, first, last):
                if first and last:
                    return g <= 690
                if first:
                    return g <= 690
                if last:
                    return g <= 690
                return 410 <= g <= 690
            if ok_gap(b - a, ka == "start", kb == "end"):
                continue
            # DP over grid positions between a and b
            grid = [a + step * k for k in range(1, int((b - a) // step))]
            grid = [x for x in grid if allowed(x)]
            INF = math.inf
            cost = {}
            back = {}
            for x in grid:
                g = x - a
                if ok_gap(g, ka == "start", False):
                    cost[x] = 0.0 if ka == "start" else (g - 550) ** 2
                    back[x] = None
            for i, x in enumerate(grid):
                if x not in cost:
                    continue
                for y in grid[i + 1:]:
                    g = y - x
                    if g > 690:
                        break
                    if g < 410:
                        continue
                    c = cost[x] + (g - 550) ** 2
                    if c < cost.get(y, INF):
                        cost[y] = c
                        back[y] = x
            best, bx = INF, None
            for x, c in cost.items():
                if ok_gap(b - x, False, kb == "end"):
                    c2 = c + (0 if kb == "end" else (b - x - 550) ** 2)
                    if c2 < best:
                        best, bx = c2, x
            if bx is None:
                raise RuntimeError(f"object {obj} route {code}: cannot place stops between {a} and {b}")
            while bx is not None:
                new.append(bx)
                bx = back[bx]
        for d in sorted(new):
            rid, s, dirn = path_at(legs, d)
            stops.append({"name": nearest_place_name(rid, s), **where_json(rid, s, dirn)})
        for rid, a, b in legs:
            covered.append((rid, 1 if b > a else -1, min(a, b), max(a, b)))

    # number the stop names per place
    counts = {}
    for st in stops:
        counts[st["name"]] = counts.get(st["name"], 0) + 1
        st["name"] = f"{st['name']} stop {counts[st['name']]}"
    for code, legs, start, dest in plans:
        print(f"object {obj} {code}: {path_len(legs):.0f} m", file=sys.stderr)
    objects.append({"index": obj,
                    "note": "used by no route" if obj == 6 else
                    "serves " + ", ".join(p[0] for p in sorted(plans, key=lambda p: p[0])),
                    "terminals": [{k: v for k, v in t.items()} for t in terminals],
                    "busStops": stops, "checkpoints": checkpoints, "gasStations": gas,
                    "mapVolumes": maps})

# ---- write -------------------------------------------------------------------------------------
world = {
    "format": "busdrive world 1",
    "about": "The island of busdrive: places at their real relative geography (degrees north and "
             "east), roads as centre-line paths through places and [lat, lon, elevation] bends, the "
             "route board's start placements (baseRod), route table and route objects (whelRod). "
             "Distances 'at' are metres along a road from its first path point; 'towards' names a "
             "place on that road and so gives the direction of travel (bus stops, terminals and gas "
             "stations stand on the left of that direction). Generated by world/tools/make_world.py; do not "
             "edit by hand: change the script and remake this file.",
    "projection": {"originLat": ORIGIN[0], "originLon": ORIGIN[1],
                   "metresPerDegreeLat": round(M_LAT, 4), "metresPerDegreeLon": round(M_LON, 4),
                   "metresPerMetreOfElevation": UP},
    "roadProfile": {"laneWidth": LANE, "shoulderWidth": SHOULDER, "groundWidth": 14.0,
                    "groundDrop": 0.4, "junctionSetback": SETBACK, "meshStep": 5.0,
                    "bayWidth": 3.5, "bayLength": 30.0, "bayTaper": 12.0},
    "volumeSizes": {"busStop": [4.5, 4.0, 24.0], "checkpoint": [12.0, 5.0, 8.0],
                    "terminal": [3.5, 4.0, 24.0], "gasStation": [4.5, 4.0, 20.0],
                    "map": [12.0, 6.0, 6.0]},
    "places": [place_info[p] for p in [x[0] for x in PLACES] + [x[0] for x in STANDS]],
    "roads": [{"id": r["id"], "section": r["section"], "name": r["name"], "path": r["path"]}
              for r in roads.values()],
    "baseRod": [{k: v for k, v in b.items()} for b in BASEROD],
    "fallback": {"board": FALLBACK["board"], "start": FALLBACK["start"],
                 "sections": FALLBACK["sections"], "whelRod": 0, "destination": "galle"},
    "routes": [{"code": c, "board": b, "baseRod": base, "sections": secs, "whelRod": w,
                "destination": dest, **({"planWhelRod": R0_PLAN_OBJECT} if w is None else {})}
               for c, b, base, secs, w, dest in ROUTES],
    "whelRod": objects,
}


def dump(o, indent=0):
    """JSON with one line per small object or list, so the file reads and diffs well."""
    pad = "  " * indent
    if isinstance(o, dict):
        flat = json.dumps(o, ensure_ascii=False)
        if len(flat) + len(pad) <= 110:
            return flat
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1).lstrip()}' for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(o, list):
        flat = json.dumps(o, ensure_ascii=False)
        if len(flat) + len(pad) <= 110:
            return flat
        items = [pad + "  " + dump(v, indent + 1).lstrip() for v in o]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(o, ensure_ascii=False)


# smallest turn radius on each road (metres), as a check for the hill windings
for r in roads.values():
    pts = r["pts"]
    rmin = math.inf
    for i in range(5, len(pts) - 5, 2):
        a, b, c = pts[i - 5], pts[i], pts[i + 5]
        ab, bc, ca = length(sub(b, a)), length(sub(c, b)), length(sub(a, c))
        cr = (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0])
        if abs(cr) > 1e-9:
            rmin = min(rmin, ab * bc * ca / (2 * abs(cr)))
    print(f"road {r['id']}: {r['len']:.0f} m, smallest radius {rmin:.0f} m", file=sys.stderr)
# roads that come close to each other away from the places they share
grid = {}
for r in roads.values():
    for i, p in enumerate(r["pts"][::3]):
        grid.setdefault((int(p[0] // 40), int(p[2] // 40)), []).append((r["id"], p))
close = {}
for (gx, gz), items in grid.items():
    for dx in (-1, 0, 1):
        for dz in (-1, 0, 1):
            for rid2, q in grid.get((gx + dx, gz + dz), []):
                for rid1, p in items:
                    if rid1 >= rid2:
                        continue
                    d = math.hypot(p[0] - q[0], p[2] - q[2])
                    if d > 35:
                        continue
                    near_node = any(math.hypot(p[0] - place_pos(n)[0], p[2] - place_pos(n)[2]) < 45
                                    for n in nodes)
                    if not near_node:
                        close[(rid1, rid2)] = min(close.get((rid1, rid2), 99), d)
for k, v in close.items():
    print(f"roads {k} come within {v:.0f} m", file=sys.stderr)
print(dump(world))
