#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the game costs while nobody plays, side by side with an empty Qt window, the same window
holding the game's audio device open with nothing to play (the least a program that plays sound
through SDL costs: SDL's audio thread mixes a buffer every 46 ms, silence or not), and GNOME Mines
when it is installed, all in one run on a private Xvfb screen with openbox as window manager:

  start-up   time from launch to the first window mapped, and for the game to the main window
             and to the names window (median of --runs launches of each program)
  idle       CPU (% of one core) and wake-ups per second (context switches of all threads) over
             --seconds while the program waits for a click: the game in the names window, then
             waiting for "ПУСК" with the music on, then the same with the music switched off
  memory     resident size (VmRSS) and locked memory (VmLck) at the end of the idle sample

Usage: tools/measure/idle.py [--build DIR | --bin DIR] [--no-build] [--seconds 20] [--runs 5]
                             [--screen 1024x768x24] [--no-mines] [--no-bus] [--music-settle 2]
                             [--compare-bin DIR]
(--music-settle: seconds from the handover's "OK" to the sample with the music on; the melody is
rendered once in the background over its first seconds, and a later sample leaves that out;
--compare-bin: another build's folder, as --bin, whose game's start-up is measured in the same run,
launch by launch in turn with this one's)
Needs Xvfb, openbox, xev, xwininfo and xdotool. The game plays to SDL's dummy audio driver unless
SDL_AUDIODRIVER says otherwise.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME_TITLE = "Зельвары Pro"
NAMES_TITLE = "Ввод имен игроков"
ANNO_TITLE = "Передача хода"
EMPTY_TITLE = "Empty Qt window"
EMPTY_AUDIO_TITLE = "Empty Qt window, audio device open"
MAIN_MIN_WIDTH = 300  # the side panel shares the main window's title but is 55 wide


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, text=True, capture_output=True, **kw).stdout


# The X session


class Session:
    """Xvfb, openbox, a session bus (as a desktop has) and a watcher of the windows mapped on
    the root window."""

    def __init__(self, screen, bus):
        self.work = tempfile.mkdtemp(prefix="zelvary-measure-")
        self.bus = None
        if bus:
            self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nosyslog",
                                         "--print-address=1"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise SystemExit("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        end = time.monotonic() + 10
        while time.monotonic() < end:
            if "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                             text=True, capture_output=True).stdout:
                break
            time.sleep(0.05)
        else:
            raise SystemExit("openbox did not start")
        self.maps = []  # (monotonic time, frame id)
        self.lock = threading.Lock()
        self.xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                    stdout=subprocess.PIPE, text=True, errors="replace")
        threading.Thread(target=self._watch, daemon=True).start()
        time.sleep(0.3)

    def _watch(self):
        pending = False
        for line in self.xev.stdout:
            if line.startswith("MapNotify"):
                pending = True
                continue
            if pending:
                pending = False
                m = re.search(r"window (0x[0-9a-f]+)", line)
                if m:
                    with self.lock:
                        self.maps.append((time.monotonic(), m.group(1)))

    def maps_since(self, t0):
        with self.lock:
            return [(t, w) for t, w in self.maps if t >= t0]

    def close(self):
        for p in (self.xev, self.wm, self.xvfb, self.bus):
            if p is None:
                continue
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.work, ignore_errors=True)


def frame_clients(frame):
    """(title, width) of the named windows inside a mapped frame; empty once it is gone."""
    out = subprocess.run(["xwininfo", "-tree", "-id", frame], text=True,
                         capture_output=True).stdout
    found = []
    for m in re.finditer(r'0x[0-9a-f]+ "((?:[^"\\]|\\.)*)":.*?\s(\d+)x(\d+)[+-]', out):
        found.append((m.group(1), int(m.group(2))))
    return found


def window(title, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], text=True,
                             capture_output=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.1)
    return None


def window_width(wid):
    out = run(["xdotool", "getwindowgeometry", "--shell", wid])
    return int(re.search(r"WIDTH=(\d+)", out).group(1))


def main_window():
    for wid in run(["xdotool", "search", "--onlyvisible", "--name", "^" + GAME_TITLE + "$"]).split():
        if window_width(wid) >= MAIN_MIN_WIDTH:
            return wid
    return None


def click(wid, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1"],
                   check=True)


# One process's costs


def tasks(pid):
    """Per thread: (ns on a CPU, context switches, name)."""
    result = {}
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        try:
            with open("%s/%s/schedstat" % (base, tid)) as f:
                ns = int(f.read().split()[0])
            switches = 0
            with open("%s/%s/status" % (base, tid)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            with open("%s/%s/comm" % (base, tid)) as f:
                name = f.read().strip()
            result[tid] = (ns, switches, name)
        except (FileNotFoundError, ProcessLookupError, IndexError):
            pass
    return result


def memory(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmLck", "Threads"):
                fields[key] = int(value.split()[0])
    return fields


def idle_sample(pid, seconds):
    before = tasks(pid)
    time.sleep(seconds)
    after = tasks(pid)
    ns = switches = 0
    per_thread = []
    for tid, (n, s, name) in after.items():
        n0, s0, _ = before.get(tid, (0, 0, name))
        ns += n - n0
        switches += s - s0
        per_thread.append((name, 100.0 * (n - n0) / 1e9 / seconds, (s - s0) / seconds))
    mem = memory(pid)
    return {"cpu": 100.0 * ns / 1e9 / seconds, "wakeups": switches / seconds,
            "rss": mem.get("VmRSS", 0) / 1024.0, "lck": mem.get("VmLck", 0) / 1024.0,
            "threads": mem.get("Threads", 0), "per_thread": per_thread}


# The programs


def launch(cmd, cwd, env):
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    return proc, t0


def stop(proc):
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def startup_times(session, t0, want_main, timeout=30):
    """Seconds from launch to the first mapped window, to the main window (want_main(title,
    width)) and to the names window."""
    first = main = names = None
    seen = set()
    end = time.monotonic() + timeout
    while time.monotonic() < end and (main is None or names is None):
        for t, frame in session.maps_since(t0):
            if frame in seen:
                continue
            seen.add(frame)
            if first is None:
                first = t - t0
            for title, width in frame_clients(frame):
                if main is None and want_main(title, width):
                    main = t - t0
                if names is None and title.startswith(NAMES_TITLE):
                    names = t - t0
        if want_main is not game_main:
            names = names or 0.0
        time.sleep(0.01)
    return first, main, names


def game_main(title, width):
    return title == GAME_TITLE and width >= MAIN_MIN_WIDTH


def soundfonts():
    """The installed soundfonts (start-up and memory depend on the one the game loads)."""
    found = []
    for folder in ("/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/share/soundfonts"):
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            real = os.path.realpath(path)
            if not os.path.isfile(real):
                continue
            size = os.path.getsize(real) / 1e6
            link = " -> " + real if real != path else ""
            found.append("%s%s (%.0f MB)" % (path, link, size))
    chosen = os.environ.get("SDL_SOUNDFONTS")
    return ("; ".join(found) or "none") + ("; SDL_SOUNDFONTS=" + chosen if chosen else "")


def fmt(x, unit="s", digits=3):
    return "n/a" if x is None else ("%.*f %s" % (digits, x, unit))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-measure"))
    ap.add_argument("--no-build", action="store_true")
    ap.add_argument("--bin", help="a folder holding zelvary (with sndTrack/ and Help/) and "
                    "zelvary-empty-window; nothing is built")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--screen", default="1024x768x24")
    ap.add_argument("--no-mines", action="store_true")
    ap.add_argument("--music-settle", type=float, default=2)
    ap.add_argument("--compare-bin", help="another build's folder, its start-up measured too")
    ap.add_argument("--no-bus", action="store_true",
                    help="no session bus (every program then tries to start one, and fails)")
    args = ap.parse_args()

    if not args.no_build and not args.bin:
        subprocess.run(["cmake", "-S", ROOT, "-B", args.build, "-G", "Ninja", "-Wno-dev"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", args.build, "--target", "zelvary",
                        "zelvary-empty-window"], check=True)
    bin_dir = os.path.abspath(args.bin if args.bin else os.path.join(args.build, "bin"))
    game = os.path.join(bin_dir, "zelvary")
    empty = os.path.join(bin_dir, "zelvary-empty-window")
    for p in (game, empty):
        if not os.access(p, os.X_OK):
            raise SystemExit("missing " + p)
    mines = shutil.which("gnome-mines") or ("/usr/games/gnome-mines"
                                            if os.access("/usr/games/gnome-mines", os.X_OK) else None)
    if args.no_mines:
        mines = None

    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    session = Session(args.screen, not args.no_bus and shutil.which("dbus-daemon"))
    env["DISPLAY"] = os.environ["DISPLAY"]
    if session.bus:
        env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    programs = [("empty Qt window", [empty], bin_dir,
                 lambda title, width: title == EMPTY_TITLE),
                ("empty Qt window + audio device", [empty, "--audio"], bin_dir,
                 lambda title, width: title == EMPTY_AUDIO_TITLE)]
    if mines:
        programs.append(("GNOME Mines", [mines], bin_dir, lambda title, width: True))
    programs.append(("the game", [game], bin_dir, game_main))
    if args.compare_bin:
        other_dir = os.path.abspath(args.compare_bin)
        other = os.path.join(other_dir, "zelvary")
        if not os.access(other, os.X_OK):
            raise SystemExit("missing " + other)
        programs.append(("the game of --compare-bin", [other], other_dir, game_main))

    rows = []
    try:
        print("display %s, %s, %s, %d launches each, idle samples of %g s" %
              (env["DISPLAY"], args.screen, "session bus" if session.bus else "no session bus",
               args.runs, args.seconds))
        print("soundfonts: " + soundfonts())
        starts = {}
        for _ in range(args.runs):
            for name, cmd, cwd, want in programs:
                proc, t0 = launch(cmd, cwd, env)
                times = startup_times(session, t0, want)
                starts.setdefault(name, []).append(times)
                stop(proc)
                time.sleep(0.5)

        def median(name, i):
            values = [t[i] for t in starts.get(name, []) if t[i] is not None]
            return statistics.median(values) if values else None

        print("\nstart-up (median of %d; first window / main window / names window):" % args.runs)
        for name, *_ in programs:
            print("  %-32s %10s %10s %10s" % (name, fmt(median(name, 0)), fmt(median(name, 1)),
                                               fmt(median(name, 2)) if name.startswith("the game")
                                               else ""))

        print("\nidle over %g s:" % args.seconds)
        print("  %-42s %8s %10s %9s %8s %7s" %
              ("", "CPU", "wake-ups/s", "VmRSS", "VmLck", "threads"))

        def report(label, s, threads=False):
            print("  %-42s %7.2f%% %10.1f %6.1f MB %5.1f MB %7d" %
                  (label, s["cpu"], s["wakeups"], s["rss"], s["lck"], s["threads"]))
            if threads:
                for name, cpu, wakeups in sorted(s["per_thread"], key=lambda t: -t[2]):
                    if cpu >= 0.005 or wakeups >= 0.05:
                        print("      thread %-31s %7.2f%% %10.1f" % (name, cpu, wakeups))

        for name, cmd, cwd, want in programs:
            if name != "the game" and name.startswith("the game"):
                continue  # start-up only
            proc, t0 = launch(cmd, cwd, env)
            startup_times(session, t0, want)
            if name != "the game":
                time.sleep(2)
                report(name, idle_sample(proc.pid, args.seconds))
                stop(proc)
                continue
            names = window(NAMES_TITLE, 30)
            if not names:
                stop(proc)
                raise SystemExit("the names window did not open")
            time.sleep(2)
            report("the game, names window", idle_sample(proc.pid, args.seconds), True)
            click(names, 319, 190)  # "Играть !", under the opponent's row
            anno = window(ANNO_TITLE, 10)
            if not anno:
                stop(proc)
                raise SystemExit("the handover window did not open")
            click(anno, 90, 92)  # "OK"
            time.sleep(args.music_settle)
            report("the game, waiting for ПУСК, music on", idle_sample(proc.pid, args.seconds),
                   True)
            # Опции > Музыка: the menu opens on a click, the arrow keys walk it.
            wid = main_window()
            click(wid, OPTIONS_MENU_X, 10)
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "Down", "Down", "Return"], check=True)
            time.sleep(2)
            report("the game, waiting for ПУСК, music off", idle_sample(proc.pid, args.seconds),
                   True)
            stop(proc)
    finally:
        session.close()


# The x of the menu bar's "Опции" within the main window (after "Игра").
OPTIONS_MENU_X = 62

if __name__ == "__main__":
    main()
