#!/usr/bin/env python3
"""Expected securing norms for the worked examples, computed apart from the
program.

This is a second, deliberately plain working of the securing-norms method:
every accumulated value is summed again from the first area, the points are
sorted by the exchange of neighbours, the zones are cut one by one.  It shares
no code with the program.  Arithmetic is single precision: every result of
+, -, * and / is rounded to the nearest float (Python's double result of one
operation on two floats, rounded to a float, is exactly the float result).

    python3 reference.py            print the working of every case
    python3 reference.py --write    rewrite worked_cases.json
    python3 reference.py --check    fail when worked_cases.json differs
    python3 reference.py --compute FILE
                                    print, as JSON, the computed profile type
                                    and the norms of every case of FILE (a
                                    file shaped as worked_cases.json, without
                                    "expected")

worked_cases.json holds the cases (profile and choices) and the expected
results; the C++ tests read it and compare the program with it.
"""
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CASES_JSON = os.path.join(HERE, "worked_cases.json")


# --- single-precision arithmetic ---------------------------------------------

def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def add(a, b): return f32(f32(a) + f32(b))
def sub(a, b): return f32(f32(a) - f32(b))
def mul(a, b): return f32(f32(a) * f32(b))
def div(a, b): return f32(f32(a) / f32(b))


def round_n(v, n):
    """To n decimals, a half to the even neighbour; the scaled value is a float."""
    p = f32(10 ** n)
    x = mul(v, p)
    return div(float(round(x)), p)   # round() of a float: ties to even


def round_up(v, n):
    """Up to n decimals, unless the excess is below 0.0005 of the last place."""
    p = f32(10 ** n)
    x = mul(abs(v), p)
    whole = math.floor(x)
    if round_n(x, 3) == whole:
        return round_n(v, n)
    r = div(whole + 1, p)
    return -r if v < 0 else r


def round_down_to_multiple(v, m):
    w = int(v)           # drops the fraction
    while w % m != 0:
        w -= 1
    return w


def sign(v):
    return (v > 0) - (v < 0)


# --- profile -----------------------------------------------------------------

class Area:
    def __init__(self, index, length, gradient, mark1):
        self.index = index
        self.max_index = 0
        self.length = f32(length)
        self.gradient = f32(gradient)
        self.mark1 = f32(mark1)
        self.mount = False

    def mark2(self):
        return round_n(add(self.mark1, self.length), 2)

    def copy(self):
        a = Area(self.index, self.length, self.gradient, self.mark1)
        a.max_index = self.max_index
        a.mount = self.mount
        return a


def track_areas(marks, areas):
    """The track's areas with their start ordinates, laid from the first mark."""
    first = f32(marks[0][1]) if marks else 0.0
    out = []
    for k, (length, gradient) in enumerate(areas, start=1):
        s = first
        for j in range(k - 1):
            s = add(s, areas[j][0])
        out.append(Area(k, length, gradient, round_n(s, 2)))
    return out


class Part:
    def __init__(self, marks, areas, a, b, direction, loco):
        """marks: [(short name, ordinate)], areas: [(length, gradient)];
        a < b are 1-based positions of the chosen marks."""
        self.marks = [(n, f32(v)) for (n, v) in marks[a - 1:b]]
        m1 = self.marks[0][1]
        m2 = self.marks[-1][1]
        self.areas = []
        for t in track_areas(marks, areas):
            if t.mark2() > m1 and t.mark1 < m2:
                self.areas.append(Area(len(self.areas) + 1, t.length, t.gradient, round_n(t.mark1, 2)))
        first = self.areas[0]
        first.length = sub(first.length, sub(m1, first.mark1))
        first.mark1 = m1
        last = self.areas[-1]
        last.length = sub(m2, last.mark1)
        self.reversed = False
        if direction == 2:
            self.marks = [(n, -v) for (n, v) in reversed(self.marks)]
            old = self.areas
            self.areas = []
            for k, o in enumerate(reversed(old), start=1):
                self.areas.append(Area(k, o.length, -o.gradient, round_n(-o.mark2(), 2)))
            self.reversed = True
        self.saved_first = self.marks[0]
        # The locomotive stands at the start of the stretch.
        total = 0.0
        for x in self.areas:
            total = add(total, x.length)
        L = f32(loco)
        if L != 0 and not L > total:
            c = L
            # Areas that the locomotive covers completely are dropped, as many as
            # it covers (see README).
            while len(self.areas) > 1 and not c < self.areas[0].length:
                c = sub(c, self.areas[0].length)
                del self.areas[0]
                for k, x in enumerate(self.areas, start=1):
                    x.index = k
            self.areas[0].length = sub(self.areas[0].length, c)
            self.areas[0].mark1 = add(self.areas[0].mark1, c)
            del self.marks[0]

    def computed_type(self):
        g = [x.gradient for x in self.areas]
        if all(abs(v) <= 0.5 for v in g) and abs(mean_gradient(self.areas)) <= 0.5:
            return 1
        if not any(v < 0 for v in g) or not any(v > 0 for v in g):
            return 2
        nz = [v for v in g if v != 0]
        s = sign(nz[0])
        changes = 0
        for v in nz[1:]:
            if sign(v) != s:
                s = sign(v)
                changes += 1
        if changes >= 2:
            return 3
        return 4 if sign(nz[0]) == 1 else 5


def list_length(areas):
    s = 0.0
    for a in areas:
        s = add(s, a.length)
    return s


def mean_gradient(areas):
    s = 0.0
    for a in areas:
        s = add(s, mul(a.gradient, a.length))
    return div(s, list_length(areas))


# --- the calculation -----------------------------------------------------------

class Calc:
    def __init__(self, part, wagon, formula, profile, axis, both):
        self.part = part
        self.wagon = f32(wagon)
        self.formula = formula
        self.profile = profile
        self.axis = axis
        self.both = both
        self.hump = 0
        self.extremum = 0
        if profile == 4:
            self.extremum = len(part.areas)
            for x in part.areas:
                if x.gradient < 0:
                    self.extremum = x.index - 1
                    break

    # values that read the owner's list: the part's areas
    def accum_length(self, area):
        s = 0.0
        for j in range(area.index):
            s = add(s, self.part.areas[j].length)
        return s

    def accum_gradient(self, area):
        s = 0.0
        for j in range(area.index):
            o = self.part.areas[j]
            s = add(s, mul(o.gradient, o.length))
        return div(s, self.accum_length(area))

    def capacity(self, length):
        return div(mul(length, 4), self.wagon)

    def force(self, area):
        if area.mount:
            return 0.0
        k = 1.5 if self.formula == 1 else 4.0
        f = div(mul(add(mul(abs(area.gradient), k), 1), self.capacity(area.length)), 200)
        if area.gradient != 0:
            s = sign(area.gradient)
        elif self.profile == 4:
            s = -1 if area.index > self.extremum else 1
        else:
            s = -1 if self.accum_gradient(area) < 0 else 1
        return f if s > 0 else -f

    def accum_f(self, area):
        s = 0.0
        for j in range(area.index):
            s = add(s, self.force(self.part.areas[j]))
        return s

    def list_force(self, areas):
        s = 0.0
        for a in areas:
            s = add(s, self.force(a))
        return s

    # points
    def points(self, areas):
        pts = []
        if self.profile in (3, 4, 5) and self.hump == 0:
            nz = [a for a in areas if a.gradient != 0]
            if nz:
                s = sign(nz[0].gradient)
                for a in areas[areas.index(nz[0]) + 1:]:
                    t = sign(a.gradient)
                    if t != 0 and t != s:
                        s = t
                        pts.append([a.mark1, 0 if s == 1 else 1])
        acc = [self.accum_f(a) for a in areas]
        lo = min([0.0] + acc)
        hi = max([0.0] + acc)
        for i in range(int(lo), int(hi) + 1):
            if i == 0:
                continue
            for a in areas:
                end = self.accum_f(a)
                F = self.force(a)
                start = sub(end, F)
                if start < i <= end or end <= i < start:
                    pts.append([add(a.mark1, div(mul(a.length, sub(i, start)), F)), 2])
        if self.hump == 0 and len(areas) > 1:
            for lim in (-1, 1):
                for k in range(1, len(areas)):
                    a, prev = areas[k], areas[k - 1]
                    gk, gp = self.accum_gradient(a), self.accum_gradient(prev)
                    if gk < lim <= gp or gp <= lim < gk:
                        if a.gradient == lim:
                            x = 0.0
                        else:
                            x = div(mul(sub(gp, lim), self.accum_length(prev)), sub(lim, a.gradient))
                        pts.append([add(a.mark1, x), 3])
        pts.append([areas[-1].mark2(), 4])
        i = 1
        while i < len(pts):
            if pts[i][0] < pts[i - 1][0]:
                pts[i], pts[i - 1] = pts[i - 1], pts[i]
                i = 1
            else:
                i += 1
        return pts

    def zones(self, areas, pts):
        zs = []
        after_min = after_max = False
        for mark, prop in pts:
            if prop == 0:
                after_min, after_max = True, False
                continue
            if prop == 1:
                after_max, after_min = True, False
                continue
            copies = []
            done = False
            for a in areas:
                c = a.copy()
                c.index = len(copies) + 1
                copies.append(c)
                inside_crest = self.hump != 0 and a.index <= self.extremum
                if not a.mark2() < mark and not inside_crest:
                    c.length = sub(mark, a.mark1)
                    done = True
                    break
            if not done:
                continue
            zs.append({"prop": prop,
                       "after_min": after_min if prop == 2 else False,
                       "after_max": after_max if prop == 2 else False,
                       "areas": copies})
        return zs

    def shoes_by_force(self, z):
        F = self.list_force(z["areas"])
        r = round_n(F, 3)
        if r > 0:
            return int(round_up(F, 0)) + (1 if z["after_max"] else 0)
        if r < 0:
            return int(round_up(abs(F), 0)) + (1 if z["after_min"] else 0)
        return 1

    def shoes_by_gradient(self, z):
        G = round_n(mean_gradient(z["areas"]), 3)
        n = len(z["areas"])
        if G == 1 or G == -1:
            if n < 2:
                return 1
            ag = self.accum_gradient(self.part.areas[n - 2])
            if G == 1:
                return 0 if ag > 1 else 1
            return 0 if ag < -1 else 1
        if -1 < G < 1:
            return 1
        return 0

    def results(self, z):
        if self.profile == 4 and self.extremum < len(z["areas"]):
            z["res1"], z["res2"] = self.hump, self.shoes_by_force(z)
        elif mean_gradient(z["areas"]) >= 0:
            z["res1"], z["res2"] = self.shoes_by_force(z), self.shoes_by_gradient(z)
        else:
            z["res1"], z["res2"] = self.shoes_by_gradient(z), self.shoes_by_force(z)

    def zone_capacity(self, z):
        return self.capacity(list_length(z["areas"]))

    def filter(self, zs):
        if len(zs) < 2:
            return zs
        i = 0
        while i < len(zs) - 1:
            z, nxt = zs[i], zs[i + 1]
            small = self.zone_capacity(z) < 4
            same = z["res1"] == nxt["res1"] and z["res2"] == nxt["res2"]
            if (small or z["prop"] < 3) and (small or same):
                del zs[i]
                i = 0
            else:
                i += 1
        return zs

    def norms(self, zs):
        out = []
        for z in zs:
            g = round_up(abs(mean_gradient(z["areas"])), 1)
            cap = round_down_to_multiple(self.zone_capacity(z), self.axis)
            ln = round_n(list_length(z["areas"]), 1)
            if z["res1"] == z["res2"] and self.both:
                sides = [(2, z["res1"])]
            else:
                sides = [(0, z["res1"]), (1, z["res2"])]
            for side, boot in sides:
                if boot != 0:
                    out.append({"side": side, "gradient": g, "length": ln, "capacity": cap, "boot": boot})
        return out

    def sort_from_max_gradient(self):
        old = self.part.areas
        s, best = 0, 0.0
        for a in old:
            if abs(a.gradient) > best:
                best, s = abs(a.gradient), a.index
        order = [s]
        l = r = s
        while len(order) < len(old):
            last = order[-1]
            if last == 1:
                order += list(range(r + 1, len(old) + 1))
                break
            if last == len(old):
                order += list(range(l - 1, 0, -1))
                break
            if not abs(old[r].gradient) < abs(old[l - 2].gradient):   # r+1 against l-1
                r += 1
                order.append(r)
            else:
                l -= 1
                order.append(l)
        new = []
        for k, pos in enumerate(order, start=1):
            o = old[pos - 1]
            m1 = self.part.marks[0][1] if k == 1 else new[-1].mark2()
            c = Area(k, o.length, o.gradient, m1)
            c.max_index = pos
            new.append(c)
        self.part.areas = new
        return order

    def run(self, method):
        self.hump = 0
        self.order = None
        if self.profile == 4:
            ar1 = [Area(a.index, a.length, a.gradient, a.mark1) for a in self.part.areas[:self.extremum]]
            if not ar1:
                # No rising side to hold: the crest type is refused (see README).
                self.pts, self.zs = [], []
                return []
            pts1 = self.points(ar1)
            zs = self.zones(ar1, pts1)
            for z in zs:
                self.results(z)
            if zs:
                self.hump = zs[-1]["res1"]
            ar2 = []
            for a in self.part.areas:
                c = Area(a.index, a.length, a.gradient, a.mark1)
                c.mount = a.index <= self.extremum
                a.mount = c.mount
                ar2.append(c)
            self.pts = self.points(ar2)
            z2 = self.zones(ar2, self.pts)
            for z in z2:
                self.results(z)
            zs += z2
        elif method == "maxgrad":
            self.order = self.sort_from_max_gradient()
            self.pts = self.points(self.part.areas)
            zs = self.zones(self.part.areas, self.pts)
            for z in zs:
                self.results(z)
        else:
            self.pts = self.points(self.part.areas)
            zs = self.zones(self.part.areas, self.pts)
            for z in zs:
                self.results(z)
            zs = self.filter(zs)
        self.zs = zs
        result = self.norms(zs)
        self.hump = 0
        return result


# --- the cases -----------------------------------------------------------------

def compute(case):
    marks = [(m[0], m[1]) for m in case["marks"]]
    areas = [(a[0], a[1]) for a in case["areas"]]
    a, b = sorted((case["from"], case["to"]))
    direction = 1 if case["from"] < case["to"] else 2
    part = Part(marks, areas, a, b, direction, case["loco_length"])
    computed = part.computed_type()
    calc = Calc(part, case["wagon_length"], case["formula"], case["profile"],
                case.get("axis_round", 2), case.get("both_side", 0) == 1)
    norms = calc.run(case["method"])
    return {
        "computed_profile_type": computed,
        "points": [{"mark": p[0], "prop": p[1]} for p in calc.pts],
        "zones": [{"prop": z["prop"], "res1": z["res1"], "res2": z["res2"],
                   "length": list_length(z["areas"]), "capacity": calc.zone_capacity(z),
                   "gradient": mean_gradient(z["areas"])} for z in calc.zs],
        "norms": norms,
        "order": calc.order,
    }


def fmt(v):
    return ("%.7g" % v) if isinstance(v, float) else str(v)


def show(case, res):
    print("==", case["name"], "-", case["title"])
    print("   computed profile type", res["computed_profile_type"], " chosen", case["profile"],
          " method", case["method"])
    if res["order"]:
        print("   areas reordered to", res["order"])
    print("   points:", ", ".join("%s(k%d)" % (fmt(p["mark"]), p["prop"]) for p in res["points"]))
    for z in res["zones"]:
        print("   zone k%d  L=%s  n=%s  i=%s  res %d/%d" % (z["prop"], fmt(z["length"]), fmt(z["capacity"]),
                                                       fmt(z["gradient"]), z["res1"], z["res2"]))
    for n in res["norms"]:
        print("   norm side %d  i=%s  L=%s  n=%d  boot %d" % (n["side"], fmt(n["gradient"]), fmt(n["length"]),
                                                         n["capacity"], n["boot"]))


def compute_file(path):
    with open(path, encoding="utf-8") as f:
        cases = json.load(f)["cases"]
    out = []
    for case in cases:
        res = compute(case)
        out.append({"computed_profile_type": res["computed_profile_type"], "norms": res["norms"]})
    json.dump({"results": out}, sys.stdout)
    sys.stdout.write("\n")
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--compute":
        return compute_file(sys.argv[2])
    with open(CASES_JSON, encoding="utf-8") as f:
        data = json.load(f)
    changed = False
    for case in data["cases"]:
        res = compute(case)
        expected = {"computed_profile_type": res["computed_profile_type"],
                    "zones": [{k: z[k] for k in ("prop", "res1", "res2")} for z in res["zones"]],
                    "norms": res["norms"]}
        if case.get("expected") != expected:
            changed = True
            case["expected"] = expected
        if "--check" not in sys.argv and "--write" not in sys.argv:
            show(case, res)
    if "--check" in sys.argv:
        if changed:
            print("worked_cases.json does not hold what the working gives; run reference.py --write")
            return 1
        print("worked_cases.json agrees with the working")
        return 0
    if "--write" in sys.argv:
        with open(CASES_JSON, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
