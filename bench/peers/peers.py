#!/usr/bin/env python3
"""The cost of a playing player beside its peers, in one interleaved run.

Started by run.sh (which installs the peers and the tools). Every figure is
measured for each player in turn, so a change in the machine's load falls on
all alike; the table gives the ratios. Reports only, never fails on numbers.
"""
import argparse
import json
import os
import random
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def log(*a):
    print(*a, file=sys.stderr, flush=True)


# ---- what /proc tells of a process -------------------------------------------------------

def tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except OSError:
        return []


def cpu_ns(pid):
    """CPU time of every thread, from schedstat (nanoseconds)."""
    total = 0
    for t in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def switches(pid):
    """Voluntary and forced context switches of every thread: the wake-ups."""
    total = 0
    for t in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{t}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def peak_rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


# ---- the desktop: Xvfb and a session bus --------------------------------------------------

def stop_all(procs):
    """Ends the processes, the last started first; a kill for any that holds on."""
    for p in reversed(procs):
        p.terminate()
        try:
            p.wait(3)
        except subprocess.TimeoutExpired:
            p.kill()


class Desktop:
    def __init__(self, work):
        self.procs = []
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        number = os.read(r, 16).decode().strip()
        os.close(r)
        if not number:
            raise SystemExit("no Xvfb display could be started")
        self.display = ":" + number
        for _ in range(100):
            if subprocess.run(["xdpyinfo", "-display", self.display], capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        bus = os.path.join(work, "bus")
        self.procs.append(subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={bus}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(200):
            if os.path.exists(bus):
                break
            time.sleep(0.01)
        self.bus = f"unix:path={bus}"

    def close(self):
        stop_all(self.procs)


def xdotool(desktop, *args):
    env = dict(os.environ, DISPLAY=desktop.display)
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


# ---- the sound server: a private PulseAudio with a null sink -----------------------------

class Pulse:
    """As tests/support/pulse_server.sh starts one: its own folder, no autospawn."""

    sink = "zelk_sink"

    def __init__(self, work):
        self.dir = os.path.join(work, "pulse")
        os.makedirs(os.path.join(self.dir, "state"))
        os.chmod(self.dir, 0o700)
        with open(os.path.join(self.dir, "client.conf"), "w") as f:
            f.write("autospawn = no\n")
        self.env = {"PULSE_SERVER": f"unix:{self.dir}/native",
                    "PULSE_CLIENTCONFIG": f"{self.dir}/client.conf"}
        server_env = dict(os.environ, PULSE_STATE_PATH=f"{self.dir}/state",
                          PULSE_RUNTIME_PATH=f"{self.dir}/state", **self.env)
        self.log = open(os.path.join(self.dir, "server.log"), "w")
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "-L",
             f"module-native-protocol-unix socket={self.dir}/native auth-anonymous=1", "-L",
             f"module-null-sink sink_name={self.sink} rate=44100 channels=2"],
            env=server_env, stdout=self.log, stderr=self.log)
        for _ in range(200):
            if subprocess.run(["pactl", "info"], env=dict(os.environ, **self.env),
                              capture_output=True).returncode == 0:
                return
            time.sleep(0.05)
        raise SystemExit("no PulseAudio server could be started")

    def pids(self):
        """The server's processes, whose CPU and wake-ups are counted beside the player's."""
        return [self.proc.pid]

    def streams(self):
        """How many streams play on the server's sinks now."""
        out = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=dict(os.environ, **self.env),
                             capture_output=True, text=True).stdout
        return len([l for l in out.splitlines() if l.strip()])

    def record(self, own_latency=False):
        """The sink's monitor, raw s16 stereo (a tap to poll). In 5 ms fragments, which run the
        sink at 5 ms; or, own_latency, in 1 s ones, which leave it at the players' latency."""
        msec = 1000 if own_latency else 5
        return MonitorTap(subprocess.Popen(
            ["parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
             f"--latency-msec={msec}", "-d", f"{self.sink}.monitor"],
            env=dict(os.environ, **self.env), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL))

    def close(self):
        stop_all([self.proc])
        self.log.close()


class PipeWire(Pulse):
    """PipeWire with WirePlumber and its PulseAudio service, on a private session bus, with a
    null sink (as tests/support/pulse_server.sh starts it with ZELK_SOUND_SERVER=pipewire)."""

    def __init__(self, work):
        self.dir = os.path.join(work, "pipewire")
        run = os.path.join(self.dir, "run")
        home = os.path.join(self.dir, "home")
        os.makedirs(run)
        os.makedirs(home)
        os.chmod(self.dir, 0o700)
        os.chmod(run, 0o700)
        self.log = open(os.path.join(self.dir, "server.log"), "w")
        self.env = {"PULSE_SERVER": f"unix:{run}/pulse/native"}
        bus = os.path.join(self.dir, "bus")
        self.procs = [subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={bus}"],
            stdout=self.log, stderr=self.log)]
        server_env = dict(os.environ, XDG_RUNTIME_DIR=run, HOME=home,
                          XDG_CONFIG_HOME=f"{home}/.config", XDG_STATE_HOME=f"{home}/.state",
                          DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        for tool in ("pipewire", "wireplumber", "pipewire-pulse"):
            self.procs.append(subprocess.Popen([tool], env=server_env, stdout=self.log,
                                               stderr=self.log))
            if tool == "pipewire":
                for _ in range(200):
                    if os.path.exists(os.path.join(run, "pipewire-0")):
                        break
                    time.sleep(0.05)
        penv = dict(os.environ, **self.env)
        for _ in range(200):
            if subprocess.run(["pactl", "info"], env=penv, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        else:
            raise SystemExit("no PipeWire server could be started")
        subprocess.run(["pactl", "load-module", "module-null-sink", f"sink_name={self.sink}",
                        "rate=44100", "channels=2"], env=penv, capture_output=True)
        for _ in range(200):
            info = subprocess.run(["pactl", "info"], env=penv, capture_output=True, text=True).stdout
            if f"Default Sink: {self.sink}" in info:
                return
            time.sleep(0.05)
        raise SystemExit("the PipeWire server took no null sink")

    def pids(self):
        return [p.pid for p in self.procs[1:]]

    def record(self, own_latency=False):
        """At its own latency: PipeWire's recorder, asking for 8192 frames (the graph stays at
        the quantum the players set), writes each cycle's frames to a file as the cycle ends
        (PipeWire's PulseAudio service delivers 1 s fragments late and in bursts)."""
        if not own_latency:
            return super().record()
        path = os.path.join(self.dir, "monitor.wav")
        if os.path.exists(path):
            os.remove(path)
        proc = subprocess.Popen(
            ["pw-record", "--target", self.sink, "-P", "stream.capture.sink=true", "--latency",
             "8192", "--rate", "44100", "--channels", "2", "--format", "s16", path],
            env=dict(os.environ, XDG_RUNTIME_DIR=os.path.join(self.dir, "run")),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return WavFollowTap(path, proc)

    def close(self):
        stop_all(self.procs)
        self.log.close()


# ---- the players ---------------------------------------------------------------------------

class Player:
    """One run of one player: a private home, started on a file or on nothing."""

    has_window = True

    def __init__(self, bench, audio_env):
        self.bench = bench
        self.home = tempfile.mkdtemp(prefix=self.name + ".", dir=bench.work)
        for d in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.home, d), exist_ok=True)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        h = self.home
        self.env = {
            "PATH": os.environ["PATH"], "DISPLAY": bench.desktop.display, "HOME": f"{h}/home",
            "LANG": "C.UTF-8", "XDG_CONFIG_HOME": f"{h}/config", "XDG_DATA_HOME": f"{h}/data",
            "XDG_CACHE_HOME": f"{h}/cache", "XDG_RUNTIME_DIR": f"{h}/runtime",
            "DBUS_SESSION_BUS_ADDRESS": bench.desktop.bus, "QT_QPA_PLATFORM": "xcb",
        }
        self.env.update(audio_env)
        self.proc = None

    def start(self, path):
        self.prepare(path)
        self.proc = subprocess.Popen(self.command(path), env=self.env, cwd=f"{self.home}/home",
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)

    def windows(self):
        return [w for w in xdotool(self.bench.desktop, "search", "--onlyvisible", "--pid",
                                   str(self.proc.pid), ".").split() if w]

    def unmap(self):
        for w in self.windows():
            xdotool(self.bench.desktop, "windowunmap", w)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(3)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def prepare(self, path):
        pass


class Zelk(Player):
    name = "zelkmusic"

    def executable(self):
        return self.bench.zelk

    def prepare(self, path):
        app = os.path.join(self.home, "app")
        os.makedirs(app)
        exe = self.executable()
        shutil.copy(exe, os.path.join(app, "zelkmusic"))
        # The three files as installed: without the FFmpeg plug-in a WMA plays nothing.
        for plugin in ("zelkmusic-audio.so", "zelkmusic-ffmpeg.so"):
            shutil.copy(os.path.join(os.path.dirname(exe), plugin), app)
        self.exe = os.path.join(app, "zelkmusic")
        if path:
            # The last list restored and its first track played at start.
            with open(os.path.join(app, "quicksave.ZelkList"), "w") as f:
                f.write(path + "\r\n")
            with open(os.path.join(app, "config.ini"), "w") as f:
                f.write("0\r\n0\r\n0\r\n")
            with open(os.path.join(app, "zelkmusic.INI"), "w") as f:
                f.write("[Loadd]\nChecked=1\n[LoadPL]\nChecked=1\n[AutoPlay]\nChecked=1\n")

    def command(self, path):
        return [self.exe]


class Audacious(Player):
    name = "audacious"
    # The interface plugin that is enabled: GTK's own.
    iface = "gtkui"

    def prepare(self, path):
        # Its first start writes the plugin registry; then the bench's output is the one enabled.
        env = dict(self.env)
        p = subprocess.Popen(["audacious"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
        registry = f"{self.home}/config/audacious/plugin-registry"
        # It writes the registry as it ends.
        time.sleep(2)
        os.killpg(p.pid, signal.SIGTERM)
        p.wait()
        if not os.path.exists(registry):
            return
        lines, out, current = open(registry).read().split("\n"), [], ""
        for line in lines:
            if "/" in line and line.split(" ")[0] in ("output", "input", "general", "effect",
                                                      "vis", "iface", "playlist", "transport"):
                current = line
            if line.startswith("enabled ") and current.startswith("output "):
                out_plugin = "pulse_audio" if self.bench.pulse else "sdlout"
                line = "enabled 1" if f"/{out_plugin}.so" in current else "enabled 0"
            if line.startswith("enabled ") and current.startswith("iface "):
                line = "enabled 1" if f"/{self.iface}.so" in current else "enabled 0"
            out.append(line)
        open(registry, "w").write("\n".join(out))
        self.configure()

    def configure(self):
        pass

    def command(self, path):
        return ["audacious"] + ([path] if path else [])


class AudaciousSkinned(Audacious):
    """The Winamp-like skins interface, its song title scrolling."""
    name = "audacious-skins"
    iface = "skins"

    def configure(self):
        config = f"{self.home}/config/audacious/config"
        text = open(config).read() if os.path.exists(config) else ""
        with open(config, "w") as f:
            f.write(text + "\n[skins]\nautoscroll_songname=TRUE\n")


class Qmmp(Player):
    """qmmp's simple interface (no skin, no scrolling title)."""
    name = "qmmp"
    ui = "[Ui]\ncurrent_plugin=qsui\n"

    def prepare(self, path):
        os.makedirs(f"{self.home}/home/.qmmp", exist_ok=True)
        with open(f"{self.home}/home/.qmmp/qmmprc", "w") as f:
            out_plugin = "pulse" if self.bench.pulse else "null"
            f.write(f"[Output]\ncurrent_plugin={out_plugin}\n" + self.ui)

    def command(self, path):
        return ["qmmp"] + ([path] if path else [])


class QmmpSkinned(Qmmp):
    """qmmp's skinned interface, its title scrolling."""
    name = "qmmp-skinned"
    ui = "[Ui]\ncurrent_plugin=skinned\n[Skinned]\nautoscroll=true\n"


class Mpv(Player):
    name = "mpv"
    has_window = False

    def command(self, path):
        ao = "pulse" if self.bench.pulse else "sdl"
        return ["mpv", "--no-config", "--no-video", "--no-terminal", f"--ao={ao}",
                "--audio-format=s16", f"--input-ipc-server={self.home}/ipc", path]


class ZelkBefore(Zelk):
    """Another build of zelkmusic (--before), measured in the same turns."""
    name = "zelkmusic-before"

    def executable(self):
        return self.bench.before


GUI = [Zelk, Audacious, AudaciousSkinned, Qmmp, QmmpSkinned]
ALL = GUI + [Mpv]
# A title long enough to scroll in every player's display (the skinned ones
# scroll only what does not fit), as the file's name and its tag.
TITLE = "Zelk bench - a track name long enough to scroll through every display"


# ---- the figures ---------------------------------------------------------------------------

class Bench:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="zelk-peers.")
        self.zelk = os.path.abspath(args.zelk)
        self.before = os.path.abspath(args.before) if getattr(args, "before", None) else None
        self.desktop = Desktop(self.work)
        self.pulse = {"pulse": Pulse, "pipewire": PipeWire}.get(args.output, lambda w: None)(self.work)
        self.files = self.make_files()

    def close(self):
        if self.pulse:
            self.pulse.close()
        self.desktop.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def make_files(self):
        seconds = self.args.play + 15
        files = {}
        for ext, codec in (("mp3", ["-c:a", "libmp3lame", "-b:a", "192k"]),
                           ("wma", ["-c:a", "wmav2", "-b:a", "128k"]), ("wav", [])):
            path = os.path.join(self.work, f"{TITLE}.{ext}")
            subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                            f"sine=frequency=440:duration={seconds}:sample_rate=44100", "-ac", "2",
                            *codec, "-metadata", f"title={TITLE}", "-y", path], check=True)
            files[ext] = path
        return files

    def sound(self):
        """The players' environment for sound: the private server's, or SDL's dummy driver
        (zelkmusic takes the server when SDL_AUDIODRIVER is unset)."""
        return dict(self.pulse.env) if self.pulse else {"SDL_AUDIODRIVER": "dummy"}

    def playing(self, cls, path, seconds, unmapped):
        """CPU (ms) of the player, the X server and the sound server, their wake-ups per
        second and the player's peak memory (kB) of one run."""
        p = cls(self, self.sound())
        try:
            p.start(path)
            time.sleep(self.args.settle)
            if unmapped:
                p.unmap()
                time.sleep(0.5)
            pid = p.proc.pid
            if p.proc.poll() is not None:
                return None
            # A player that plays nothing costs the server nothing: not counted.
            if path and self.pulse and self.pulse.streams() < 1:
                log(f"  {cls.name} has no stream on the sink: not counted")
                return None
            x = self.desktop.procs[0].pid
            server = self.pulse.pids() if self.pulse else []
            snd = lambda f: sum(f(q) for q in server)
            c0, s0, x0, t0 = cpu_ns(pid), switches(pid), cpu_ns(x), time.monotonic()
            a0, w0 = snd(cpu_ns), snd(switches)
            time.sleep(seconds)
            c1, s1, x1, t1 = cpu_ns(pid), switches(pid), cpu_ns(x), time.monotonic()
            a1, w1 = snd(cpu_ns), snd(switches)
            scale = lambda ns: ns / 1e6 * seconds / (t1 - t0)
            # The X server's and the sound server's CPU over the same span: what drawing and
            # playing cost on their side, which the user's machine pays too.
            return {"cpu_ms": scale(c1 - c0), "x_ms": scale(x1 - x0), "snd_ms": scale(a1 - a0),
                    "wakeups": (s1 - s0) / (t1 - t0), "snd_wakeups": (w1 - w0) / (t1 - t0),
                    "rss_kb": peak_rss_kb(pid)}
        finally:
            p.stop()

    def startup(self, cls):
        probe = os.path.join(self.work, "map_probe")
        if not os.path.exists(probe):
            subprocess.run(["cc", "-O2", "-DHAVE_DAMAGE", "-o", probe,
                            os.path.join(ROOT, "bench", "startup", "map_probe.c"), "-lxcb-damage",
                            "-lxcb"], check=True)
        p = cls(self, self.sound())
        try:
            p.prepare(None)
            out = subprocess.run([probe, "--timeout", "30", "--", *p.command(None)], env=p.env,
                                 cwd=f"{p.home}/home", capture_output=True, text=True).stdout
            for part in out.split():
                if part.startswith("map_ms="):
                    return float(part.split("=")[1])
        finally:
            p.stop()
        return None

    # Seek latency: a file whose samples tell their own position (left: hundredths
    # of a second, right: a fixed mark, so the output gain cancels), played through
    # SDL's disk driver; the time from the seek to the first sample of the new place.
    def seek_file(self):
        path = os.path.join(self.work, "position.wav")
        if os.path.exists(path):
            return path
        rate, seconds = 44100, 60
        with open(path, "wb") as f:
            n = rate * seconds
            f.write(b"RIFF" + struct.pack("<I", 36 + n * 4) + b"WAVEfmt " +
                    struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16) + b"data" +
                    struct.pack("<I", n * 4))
            frames = bytearray()
            for i in range(n):
                frames += struct.pack("<hh", (i * 100 // rate), 16000)
            f.write(frames)
        return path

    @staticmethod
    def positions(data):
        """Positions (hundredths of a second) of the frames in raw s16 stereo."""
        out = []
        for i in range(0, len(data) - 3, 4):
            left, right = struct.unpack_from("<hh", data, i)
            out.append(left * 16000 // right if right > 1000 else None)
        return out

    def seek(self, cls, own_latency=False):
        """When the fragment holding the new audio arrived and, through a server, its time by
        its place in the recording (the sink plays it at a steady rate; anchored where a
        fragment came soonest after its frames), which leaves out the recording's own delay.
        own_latency: the monitor recorded without lowering the sink's latency, where the
        fragments come in bursts and only the place tells."""
        clicker = None
        path = self.seek_file()
        if self.pulse:
            tap = self.pulse.record(own_latency)
            p = cls(self, self.sound())
        else:
            out = os.path.join(self.work, f"{cls.name}.raw")
            if os.path.exists(out):
                os.remove(out)
            tap = FileTap(out)
            p = cls(self, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": out})
        target_cs, settled_cs = 3000, 200
        try:
            p.start(path)
            # Playing for a while from the start (two seconds of the file heard).
            deadline, heard = time.monotonic() + 20, 0
            while heard < 44100 * 2:
                if time.monotonic() > deadline:
                    return None
                time.sleep(0.05)
                heard += sum(1 for _, data in tap.poll() for pos in self.positions(data)
                             if pos is not None)
            time.sleep(0.3)
            if issubclass(cls, Zelk):
                wins = xdotool(self.desktop, "search", "--onlyvisible", "--name", "^Zelk music$").split()
                if not wins:
                    return None
                geo = dict(l.split("=") for l in xdotool(self.desktop, "getwindowgeometry",
                                                          "--shell", wins[0]).split())
                # The position bar: client 4,48, 213 x 8; 60 s long, so x = 106.5 is 30 s.
                x, y = int(geo["X"]) + 4 + 107, int(geo["Y"]) + 48 + 4
                xdotool(self.desktop, "mousemove", str(x), str(y))
                time.sleep(0.2)
                tap.poll()
                # A random phase against the server's cycle: the waits above start from
                # fragments, which come at the cycle's pace.
                time.sleep(random.uniform(0, 0.05))
                t0 = time.monotonic()
                # Not waited for: xdotool takes about 100 ms to end after the click.
                clicker = subprocess.Popen(["xdotool", "click", "1"],
                                           env=dict(os.environ, DISPLAY=self.desktop.display),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            else:
                sock = socket.socket(socket.AF_UNIX)
                sock.connect(f"{p.home}/ipc")
                tap.poll()
                time.sleep(random.uniform(0, 0.05))
                t0 = time.monotonic()
                sock.sendall(json.dumps({"command": ["seek", 30, "absolute"]}).encode() + b"\n")
            found = None
            while time.monotonic() - t0 < 5 and found is None:
                for t, data in tap.poll():
                    start = tap.frames - len(data) // 4
                    for i, pos in enumerate(self.positions(data)):
                        if pos is not None and abs(pos - target_cs) < settled_cs:
                            found = (t, start + i)
                            break
                    if found:
                        break
                time.sleep(0.0005)
            if found is None:
                return None
            arrival = (found[0] - t0) * 1000
            if not self.pulse:
                return {"arrival": arrival}
            time.sleep(1.5)  # more fragments, for the anchor
            tap.poll()
            return {"arrival": arrival, "place": (tap.anchor() + found[1] / 44100 - t0) * 1000}
        finally:
            if clicker:
                clicker.wait()
            p.stop()
            tap.close()


class FileTap:
    """What SDL's disk driver writes, read as it grows: (time read, whole frames)."""

    def __init__(self, path):
        self.path, self.file, self.rest, self.frames = path, None, b"", 0

    def poll(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return []
            self.file = open(self.path, "rb")
        data = self.rest + self.file.read()
        cut = len(data) - len(data) % 4
        self.rest = data[cut:]
        self.frames += cut // 4
        return [(time.monotonic(), data[:cut])] if cut else []

    def close(self):
        if self.file:
            self.file.close()


class MonitorTap:
    """A recording of the sink's monitor; a thread stamps each fragment as it arrives."""

    def __init__(self, proc):
        import threading
        self.proc, self.lock, self.chunks, self.rest = proc, threading.Lock(), [], b""
        self.frames = 0  # polled so far
        self.ends = []  # (arrival, frames recorded by then) of every fragment polled
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def read(self):
        return os.read(self.proc.stdout.fileno(), 65536)

    def run(self):
        while True:
            data = self.read()
            if not data:
                return
            t = time.monotonic()
            with self.lock:
                data, self.rest = self.rest + data, b""
                cut = len(data) - len(data) % 4
                self.rest = data[cut:]
                self.chunks.append((t, data[:cut]))

    def poll(self):
        with self.lock:
            chunks, self.chunks = self.chunks, []
        for t, data in chunks:
            self.frames += len(data) // 4
            self.ends.append((t, self.frames))
        return chunks

    def anchor(self):
        """When frame 0 played, at the latest: no fragment can come before its frames did."""
        return min(t - n / 44100 for t, n in self.ends)

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        self.thread.join(2)


class WavFollowTap(MonitorTap):
    """A WAV file that a recorder writes as it goes, read as it grows (past its header)."""

    def __init__(self, path, proc):
        self.path, self.file, self.stopping = path, None, False
        super().__init__(proc)

    def read(self):
        while not self.stopping:
            if self.file is None and os.path.exists(self.path):
                f = open(self.path, "rb")
                head = f.read(512)
                at = head.find(b"data")
                if at < 0 or at + 8 > len(head):
                    f.close()
                else:
                    f.seek(at + 8)
                    self.file = f
            data = self.file.read() if self.file else b""
            if data:
                return data
            time.sleep(0.0002)
        return b""

    def close(self):
        self.stopping = True
        super().close()
        if self.file:
            self.file.close()


def median(values):
    v = sorted(x for x in values if x is not None)
    if not v:
        return None
    m = len(v) // 2
    return v[m] if len(v) % 2 else (v[m - 1] + v[m]) / 2


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zelk")
    ap.add_argument("--play", type=float, default=60, help="seconds of playback measured")
    ap.add_argument("--idle", type=float, default=10, help="seconds of idle measured")
    ap.add_argument("--settle", type=float, default=3, help="seconds after start before measuring")
    ap.add_argument("--rounds", type=int, default=3, help="start-up and seek runs per player")
    ap.add_argument("--formats", default="mp3,wma,wav")
    ap.add_argument("--output", choices=("sdl", "pulse", "pipewire"), default="sdl",
                    help="SDL's dummy (and disk) driver, or a private PulseAudio (or PipeWire) null sink")
    ap.add_argument("--before", help="another zelkmusic build, measured beside it in turns")
    ap.add_argument("--figures", default="play,idle,startup,seek",
                    help="which figures to measure (a trial of one)")
    ap.add_argument("--players", help="only these players, by name (zelkmusic,zelkmusic-before,mpv,...)")
    args = ap.parse_args()
    global GUI, ALL
    if args.before:
        GUI, ALL = [ZelkBefore] + GUI, [ZelkBefore] + ALL
    if args.players:
        keep = set(args.players.split(","))
        GUI, ALL = [c for c in GUI if c.name in keep], [c for c in ALL if c.name in keep]
    bench = Bench(args)
    res = {}

    def put(key, name, value):
        res.setdefault(key, {}).setdefault(name, []).append(value)

    try:
        log(f"display {bench.desktop.display}, {os.cpu_count()} cores, load "
            f"{open('/proc/loadavg').read().split()[0]}, {args.play:g} s of playback per run, output {args.output}")
        figures = args.figures.split(",")
        for fmt in args.formats.split(",") if "play" in figures else []:
            for unmapped in (False, True):
                for cls in ALL:
                    if unmapped and not cls.has_window:
                        continue
                    r = bench.playing(cls, bench.files[fmt], args.play, unmapped)
                    key = f"cpu {fmt} {'unmapped' if unmapped else 'shown'}"
                    log(f"  {key} {cls.name}: {r}")
                    if r:
                        put(key, cls.name, r["cpu_ms"] * 60 / args.play)
                        put("x " + key, cls.name, r["x_ms"] * 60 / args.play)
                        put("snd " + key, cls.name, r["snd_ms"] * 60 / args.play)
                        put("sum " + key, cls.name,
                            (r["cpu_ms"] + r["x_ms"] + r["snd_ms"]) * 60 / args.play)
                        if not unmapped:
                            put("wakeups", cls.name, r["wakeups"])
                            put("snd wakeups", cls.name, r["snd_wakeups"])
                            put("rss", cls.name, r["rss_kb"] / 1024 if r["rss_kb"] else None)
        for unmapped in (False, True) if "idle" in figures else ():
            for cls in GUI:
                r = bench.playing(cls, None, args.idle, unmapped)
                key = f"idle {'unmapped' if unmapped else 'shown'}"
                log(f"  {key} {cls.name}: {r}")
                if r:
                    put(key, cls.name, r["cpu_ms"] * 10 / args.idle)
                    put("x " + key, cls.name, r["x_ms"] * 10 / args.idle)
        for _ in range(args.rounds):
            for cls in GUI if "startup" in figures else ():
                v = bench.startup(cls)
                log(f"  startup {cls.name}: {v}")
                put("startup", cls.name, v)
            for cls in [c for c in ALL if issubclass(c, Zelk)] + [Mpv] if "seek" in figures else ():
                v = bench.seek(cls)
                log(f"  seek {cls.name}: {v}")
                put("seek", cls.name, v and v["arrival"])
                if bench.pulse:
                    put("seek place", cls.name, v and v["place"])
                    v = bench.seek(cls, own_latency=True)
                    log(f"  seek at the sink's own latency {cls.name}: {v}")
                    put("seek own", cls.name, v and v["place"])
    finally:
        bench.close()

    rows = []
    for f in args.formats.split(","):
        for m in ("shown", "unmapped"):
            rows += [(f"CPU ms per 60 s playing {f.upper()}, window {m}: the player", f"cpu {f} {m}"),
                     (f"  the X server's meanwhile", f"x cpu {f} {m}"),
                     (f"  the sound server's meanwhile", f"snd cpu {f} {m}"),
                     (f"  sum (the ratios are taken on it)", f"sum cpu {f} {m}")]
    rows += [("idle CPU ms per 10 s, window shown", "idle shown"),
             ("  the X server's meanwhile", "x idle shown"),
             ("idle CPU ms per 10 s, window unmapped", "idle unmapped"),
             ("wake-ups per second playing (MP3..., shown)", "wakeups"),
             ("  the sound server's meanwhile", "snd wakeups"),
             ("peak resident memory, MB", "rss"),
             ("start-up to the window mapped, ms", "startup"),
             ("seek: click to the new audio at the output, ms" if args.output == "sdl" else
              "seek: click to the new audio at the monitor, recorded in 5 ms fragments (the sink at 5 ms), ms",
              "seek"),
             ("  the same, the audio's time by its place in the recording, ms", "seek place"),
             ("  the sink at the players' own latency, by its place, ms", "seek own")]
    names = [c.name for c in ALL]
    titles = {"zelkmusic-before": "zelkmusic before", "zelkmusic": "zelkmusic",
              "audacious": "Audacious (GTK)", "audacious-skins": "Audacious skinned, title scrolling",
              "qmmp": "qmmp (simple UI)", "qmmp-skinned": "qmmp skinned, title scrolling",
              "mpv": "mpv (no window)"}
    heads = [titles[n] for n in names]
    peers_only = [n for n in names if n not in ("zelkmusic", "zelkmusic-before")]
    fmt = lambda v: "-" if v is None else (f"{v:.0f}" if v >= 100 else f"{v:.1f}")
    # The ratios are zelkmusic's (this build's) to each peer's.
    print("| figure | " + " | ".join(heads) + " | " +
          " | ".join(f"/ {titles[n].split(',')[0]}" for n in peers_only) + " |")
    print("|---" * (1 + len(heads) + len(peers_only)) + "|")
    for label, key in rows:
        m = {n: median(res.get(key, {}).get(n, [])) for n in names}
        z = m["zelkmusic"]
        # Playing, the user's machine pays for all three processes: the ratio is the sum's.
        parts = key.startswith(("cpu ", "x cpu ", "snd cpu ")) and not args.output == "sdl"
        ratio = lambda n: "-" if z is None or not m[n] or parts else f"{z / m[n]:.2f}"
        print(f"| {label} | " + " | ".join(fmt(m[n]) for n in names) + " | " +
              " | ".join(ratio(n) for n in peers_only) + " |")

if __name__ == "__main__":
    main()
