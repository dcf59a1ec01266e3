#!/usr/bin/env python3
"""Merges the balance runs (DIR/runs/*.json, one per model and seed, written by holdline-balance)
into DIR/report.md (tables and the goals checked), DIR/*.svg (charts) and DIR/report.html (all of
it in one self-contained page).

    python3 scripts/balance_report.py DIR
"""
import collections
import html
import json
import pathlib
import statistics
import sys

MODELS = ["holder", "rhythm", "reader", "skipper", "autopilot"]
KINDS = ["TopDown", "Left", "Right", "Up", "GroundHurdle", "other"]
LEVELS = list(range(1, 13))
COLOURS = {"holder": "#d9534f", "rhythm": "#f0ad4e", "reader": "#0275d8", "skipper": "#5bc0de",
           "autopilot": "#5cb85c", "TopDown": "#46d76e", "Left": "#ffa028", "Right": "#e07810",
           "Up": "#aa6ef5", "GroundHurdle": "#8a6d3b", "other": "#999999"}


def load(folder):
    runs = collections.defaultdict(list)
    for path in sorted((folder / "runs").glob("*.json")):
        try:
            run = json.loads(path.read_text())
        except (OSError, ValueError) as e:
            sys.exit(f"balance_report: {path}: {e}")
        runs[run["model"]].append(run)
    if not runs:
        sys.exit(f"balance_report: no runs in {folder / 'runs'}")
    return runs


def first_tries(run):
    return {a["level"]: a for a in run["attempts"] if a["try"] == 1}


def mean(values):
    values = list(values)
    return statistics.fmean(values) if values else 0.0


class Stats:
    def __init__(self, runs):
        self.runs = runs
        self.models = [m for m in MODELS if m in runs] + sorted(m for m in runs if m not in MODELS)

    def seeds(self, model):
        return len(self.runs[model])

    def first_try_rate(self, model, level):
        runs = self.runs[model]
        done = sum(1 for r in runs if first_tries(r).get(level, {}).get("result") == "Complete")
        return done / len(runs)

    def first_try_count(self, run):
        return sum(1 for a in first_tries(run).values() if a["result"] == "Complete")

    def lost(self, model, level, kind):
        """Riders lost per run at the first try of a level to one kind of zone."""
        return mean(first_tries(r).get(level, {}).get("lost", {}).get(kind, 0) for r in self.runs[model])

    def seconds(self, model, level):
        """Mean seconds of the completed attempts; None when none completed."""
        times = [a["seconds"] for r in self.runs[model] for a in r["attempts"]
                 if a["level"] == level and a["result"] == "Complete"]
        return mean(times) if times else None

    def coins_at_start(self, model, level):
        return mean(a["coinsStart"] for r in self.runs[model] for a in r["attempts"]
                    if a["level"] == level and a["try"] == 1)

    def earned(self, model, level):
        return mean(sum(a["earned"] for a in r["attempts"] if a["level"] == level) for r in self.runs[model])

    def cheapest(self, model, level):
        return mean(a["cheapestUpgrade"] for r in self.runs[model] for a in r["attempts"]
                    if a["level"] == level and a["try"] == 1)

    def bought_by(self, model, level):
        """Share of runs with a purchase made before the level after `level` began."""
        runs = self.runs[model]
        return sum(1 for r in runs if any(p["level"] <= level + 1 for p in r["purchases"])) / len(runs)


# ---- SVG charts ------------------------------------------------------------------------------

W, H, L, R, T, B = 720, 360, 60, 150, 40, 50


def nice_max(v):
    """The smallest of 5 x (1, 2, 2.5 or 5 x a power of ten) that is at least v."""
    step = 1.0
    while step * 5 < v:
        for f in (2, 2.5, 2):
            step *= f
            if step * 5 >= v:
                break
    while step > 0.2 and step * 5 / 2 >= v:
        step /= 2
    return step * 5


def svg(title, body, y_max, y_label, x_labels):
    pw, ph = W - L - R, H - T - B
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
           f'font-family="DejaVu Sans, sans-serif" font-size="12">',
           f'<rect width="{W}" height="{H}" fill="white"/>',
           f'<text x="{W / 2}" y="22" text-anchor="middle" font-size="15" font-weight="bold">{html.escape(title)}</text>']
    for i in range(6):
        v = y_max * i / 5
        y = T + ph - ph * i / 5
        out.append(f'<line x1="{L}" y1="{y:.1f}" x2="{L + pw}" y2="{y:.1f}" stroke="#e5e5e5"/>')
        out.append(f'<text x="{L - 6}" y="{y + 4:.1f}" text-anchor="end">{v:g}</text>')
    out.append(f'<text transform="translate(16,{T + ph / 2}) rotate(-90)" text-anchor="middle">{html.escape(y_label)}</text>')
    n = len(x_labels)
    for i, label in enumerate(x_labels):
        x = L + pw * (i + 0.5) / n
        out.append(f'<text x="{x:.1f}" y="{T + ph + 18}" text-anchor="middle">{label}</text>')
    out.append(f'<text x="{L + pw / 2}" y="{H - 8}" text-anchor="middle">level</text>')
    out.append(f'<line x1="{L}" y1="{T + ph}" x2="{L + pw}" y2="{T + ph}" stroke="#333"/>')
    out.extend(body)
    out.append("</svg>")
    return "\n".join(out)


def legend(names, colours):
    items = []
    for i, name in enumerate(names):
        y = T + 10 + i * 20
        items.append(f'<rect x="{W - R + 16}" y="{y - 10}" width="14" height="14" fill="{colours[name]}"/>')
        items.append(f'<text x="{W - R + 36}" y="{y + 2}">{html.escape(name)}</text>')
    return items


def line_chart(title, series, y_max, y_label):
    """series: {name: [value per level]}"""
    pw, ph = W - L - R, H - T - B
    body = []
    y_max = nice_max(y_max or 1)
    for index, (name, values) in enumerate(series.items()):
        width = 2.0 + 1.5 * (len(series) - 1 - index)  # the first drawn widest, so equal lines all show
        pts = []
        for i, v in enumerate(values):
            if v is None:  # nothing to show at this level
                continue
            x = L + pw * (i + 0.5) / len(values)
            y = T + ph - ph * min(v, y_max) / y_max
            pts.append(f"{x:.1f},{y:.1f}")
        body.append(f'<polyline fill="none" stroke="{COLOURS.get(name, "#333")}" stroke-width="{width:.1f}" points="{" ".join(pts)}"/>')
        for p in pts:
            x, y = p.split(",")
            body.append(f'<circle cx="{x}" cy="{y}" r="3.5" fill="{COLOURS.get(name, "#333")}"/>')
    body += legend(list(series), COLOURS)
    return svg(title, body, y_max, y_label, LEVELS)


def stacked_bars(title, groups, y_label):
    """groups: {model: {kind: [value per level]}}, bars side by side per level, stacked by kind."""
    pw, ph = W - L - R, H - T - B
    totals = [sum(sum(k[i] for k in g.values()) for g in [grp]) for grp in groups.values() for i in range(12)]
    y_max = nice_max(max(totals + [1]))
    body = []
    slot = pw / 12
    width = slot * 0.8 / max(1, len(groups))
    for gi, (model, kinds) in enumerate(groups.items()):
        for i in range(12):
            x = L + slot * i + slot * 0.1 + width * gi
            base = 0.0
            for kind in KINDS:
                v = kinds.get(kind, [0] * 12)[i]
                if v <= 0:
                    continue
                y0 = T + ph - ph * base / y_max
                y1 = T + ph - ph * (base + v) / y_max
                body.append(f'<rect x="{x:.1f}" y="{y1:.1f}" width="{width - 1:.1f}" height="{y0 - y1:.1f}" fill="{COLOURS[kind]}"><title>{model} level {i + 1}: {kind} {v:.2f}</title></rect>')
                base += v
    body += legend(KINDS, COLOURS)
    names = " | ".join(f"{i + 1}: {m}" for i, m in enumerate(groups))
    body.append(f'<text x="{L}" y="{T - 6}" font-size="11">bars per level, left to right: {html.escape(names)}</text>')
    return svg(title, body, y_max, y_label, LEVELS)


# ---- Goals -----------------------------------------------------------------------------------

def goals(s):
    checks = []

    def check(text, ok):
        checks.append((text, bool(ok)))

    if "holder" in s.runs:
        h = s.runs["holder"]
        check("the holder fails at least one of levels 1-3",
              all(any(first_tries(r).get(l, {}).get("result") != "Complete" for l in (1, 2, 3)) for r in h))
        check("the holder fails most later levels",
              all(sum(1 for l in range(4, 13) if first_tries(r).get(l, {}).get("result") != "Complete") > 4.5 for r in h))
    if "rhythm" in s.runs:
        rates = [s.first_try_rate("rhythm", l) for l in LEVELS]
        check("the rhythm player fails sometimes (and not always)", 0 < mean(rates) < 1)
    lost_early = collections.Counter()
    for m in s.models:
        for r in s.runs[m]:
            for l in (1, 2, 3):
                for k, v in first_tries(r).get(l, {}).get("lost", {}).items():
                    lost_early[k] += v
    for kind in ["TopDown", "Left", "Right", "Up"]:
        check(f"{kind} zones cost some model riders within levels 1-3", lost_early[kind] > 0)
    if "reader" in s.runs:
        counts = [s.first_try_count(r) for r in s.runs["reader"]]
        check(f"the reader completes at least 9 of 12 at the first try (per seed: {counts})", min(counts) >= 9)
        lost = [sum(sum(a["lost"].values()) for a in r["attempts"]) for r in s.runs["reader"]]
        check("the reader loses riders now and then", all(v > 0 for v in lost))
        check("a reader can buy an upgrade by the end of level 2", s.bought_by("reader", 2) > 0)
    if "skipper" in s.runs:
        check("the skipper cannot buy an upgrade by the end of level 2", s.bought_by("skipper", 2) == 0)
    if "autopilot" in s.runs:
        check("the autopilot completes all twelve",
              all(s.first_try_count(r) == 12 for r in s.runs["autopilot"]))
    if "reader" in s.runs:
        early = mean(sum(s.lost("reader", l, k) for k in KINDS) for l in (1, 2, 3, 4))
        late = mean(sum(s.lost("reader", l, k) for k in KINDS) for l in (9, 10, 11, 12))
        check(f"difficulty rises: the reader loses {early:.2f} riders a level in 1-4, {late:.2f} in 9-12", late > early)
    return checks


def upgrade_effects(s):
    """Rows: item, count, then the mean before -> after of the felt measures."""
    changes = collections.defaultdict(lambda: collections.defaultdict(list))
    for m in ("reader", "autopilot"):
        for r in s.runs.get(m, []):
            tries = first_tries(r)
            for item in ("capacity", "income", "speed"):
                for level in sorted({p["level"] for p in r["purchases"] if p["item"] == item}):
                    before, after = tries.get(level - 1), tries.get(level)
                    if not before or not after:
                        continue
                    c = changes[item]
                    c["boarded"].append((before["boarded"], after["boarded"]))
                    if before["boarded"] and after["boarded"]:
                        c["pay"].append((before["earned"] / before["boarded"], after["earned"] / after["boarded"]))
                    if before["result"] == after["result"] == "Complete":
                        c["seconds"].append((before["seconds"], after["seconds"]))
    rows = []
    for item in ("capacity", "income", "speed"):
        c = changes[item]

        def span(key):
            pairs = c[key]
            if not pairs:
                return "-"
            return f"{mean(a for a, _ in pairs):.1f} -> {mean(b for _, b in pairs):.1f}"
        rows.append([item, len(c["boarded"]), span("boarded"), span("pay"), span("seconds")])
    return rows


# ---- Report ----------------------------------------------------------------------------------

def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: balance_report.py DIR")
    folder = pathlib.Path(sys.argv[1])
    s = Stats(load(folder))

    charts = {
        "completion.svg": line_chart("Levels completed at the first try",
                                     {m: [100 * s.first_try_rate(m, l) for l in LEVELS] for m in s.models},
                                     100, "% of seeds"),
        "losses.svg": stacked_bars("Riders lost at the first try, by zone kind",
                                   {m: {k: [s.lost(m, l, k) for l in LEVELS] for k in KINDS}
                                    for m in s.models if m != "autopilot"},
                                   "riders per run"),
        "time.svg": line_chart("Seconds of play per completed level",
                               {m: [s.seconds(m, l) for l in LEVELS] for m in s.models},
                               max([s.seconds(m, l) or 0 for m in s.models for l in LEVELS] + [10]), "seconds"),
    }
    COLOURS["price"] = "#333333"  # the upgrade's price line among the models' balances
    charts["coins.svg"] = line_chart("Coins: balance at a level's start against the cheapest upgrade",
                                     {**{m: [s.coins_at_start(m, l) for l in LEVELS]
                                         for m in ("reader", "skipper", "autopilot") if m in s.runs},
                                      **({"price": [s.cheapest("reader", l) for l in LEVELS]} if "reader" in s.runs else {})},
                                     max([s.coins_at_start(m, l) for m in s.models for l in LEVELS] +
                                         [s.cheapest(m, l) for m in s.models for l in LEVELS] + [10]), "coins")
    for name, text in charts.items():
        (folder / name).write_text(text)

    seeds = ", ".join(f"{m} {s.seeds(m)}" for m in s.models)
    md = [f"# Balance report", "", f"Runs (seeds per model): {seeds}. A run plays levels 1-12 in order on a fresh "
          "profile, up to three tries a level.", "", "## Goals", ""]
    md += [f"- {'PASS' if ok else 'FAIL'}: {text}" for text, ok in goals(s)]
    md += ["", "## Completed at the first try (% of seeds)", "", "![completion](completion.svg)", ""]
    md.append(table(["model"] + [str(l) for l in LEVELS] + ["all"],
                    [[m] + [f"{100 * s.first_try_rate(m, l):.0f}" for l in LEVELS] +
                     [f"{mean(s.first_try_count(r) for r in s.runs[m]):.1f}/12"] for m in s.models]))
    md += ["", "## Riders lost at the first try, per run, by zone kind", "", "![losses](losses.svg)", ""]
    md.append(table(["model"] + KINDS + ["all"],
                    [[m] + [f"{sum(s.lost(m, l, k) for l in LEVELS):.1f}" for k in KINDS] +
                     [f"{sum(s.lost(m, l, k) for l in LEVELS for k in KINDS):.1f}"] for m in s.models]))
    md += ["", "## Coins earned against prices", "", "![coins](coins.svg)", ""]
    rows = []
    for m in [m for m in ("reader", "skipper", "autopilot") if m in s.runs]:
        rows.append([m, "balance at start"] + [f"{s.coins_at_start(m, l):.0f}" for l in LEVELS])
        rows.append([m, "earned"] + [f"{s.earned(m, l):.0f}" for l in LEVELS])
        rows.append([m, "cheapest upgrade"] + [f"{s.cheapest(m, l):.0f}" for l in LEVELS])
    md.append(table(["model", ""] + [str(l) for l in LEVELS], rows))
    if "reader" in s.runs:
        first = s.runs["reader"][0]
        md += ["", f"Purchases of the reader, seed {first['seed']} (level about to be played: item): " +
               ", ".join(f"{p['level']}: {p['item']}" for p in first["purchases"])]
    md += ["", "## What an upgrade changed in the level after it", "",
           "Each purchase made before a level, against the level before it (first tries, reader and "
           "autopilot runs): passengers boarded, coins earned per passenger dropped, seconds to complete.", ""]
    md.append(table(["item", "purchases", "boarded", "coins per passenger", "seconds"], upgrade_effects(s)))
    md += ["", "## Seconds per completed level", "", "![time](time.svg)", ""]
    md.append(table(["model"] + [str(l) for l in LEVELS],
                    [[m] + ["-" if s.seconds(m, l) is None else f"{s.seconds(m, l):.0f}" for l in LEVELS]
                     for m in s.models]))
    (folder / "report.md").write_text("\n".join(md) + "\n")

    # One page with everything inside.
    body = []
    for line in "\n".join(md).split("\n"):
        if line.startswith("!["):
            name = line[line.index("(") + 1:-1]
            body.append(charts[name])
        elif line.startswith("# "):
            body.append(f"<h1>{html.escape(line[2:])}</h1>")
        elif line.startswith("## "):
            body.append(f"<h2>{html.escape(line[3:])}</h2>")
        elif line.startswith("- "):
            body.append(f"<li>{html.escape(line[2:])}</li>")
        elif line.startswith("|"):
            if line.startswith("|---"):
                continue
            cells = "".join(f"<td>{html.escape(c.strip())}</td>" for c in line.strip("|").split("|"))
            body.append(f"<tr>{cells}</tr>")
        elif line:
            body.append(f"<p>{html.escape(line)}</p>")
    page = "\n".join(body)
    page = page.replace("</td></tr>\n<li>", "</td></tr></table>\n<li>")
    out, in_table = [], False
    for row in page.split("\n"):
        if row.startswith("<tr>") and not in_table:
            out.append('<table border="1" cellspacing="0" cellpadding="3">')
            in_table = True
        if not row.startswith("<tr>") and in_table:
            out.append("</table>")
            in_table = False
        out.append(row)
    if in_table:
        out.append("</table>")
    (folder / "report.html").write_text("<!doctype html><meta charset='utf-8'><title>Holdline balance</title>"
                                        "<body style='font-family: sans-serif'>\n" + "\n".join(out) + "\n</body>\n")
    print(f"balance_report: {folder / 'report.md'}, {folder / 'report.html'} and {len(charts)} charts")
    failed = [t for t, ok in goals(s) if not ok]
    for t in failed:
        print(f"balance_report: goal not met: {t}")


if __name__ == "__main__":
    main()
