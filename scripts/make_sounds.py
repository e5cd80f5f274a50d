#!/usr/bin/env python3
"""Synthesises the game's sound clips into data/audio/ (16-bit mono WAV) and lists them,
with their lengths, in data/audio/clips.json. Deterministic: the same clips every run.
Run: python3 scripts/make_sounds.py [data folder]"""
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


def n(seconds):
    return int(round(seconds * RATE))


def env(i, total, attack=0.005, release=0.05):
    """A linear attack, a hold and an exponential-looking release, in samples."""
    t = i / RATE
    dur = total / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (dur - t) / release) if release > 0 else 1.0
    return max(0.0, a) * max(0.0, r) ** 1.5


class Noise:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lp = 0.0

    def white(self):
        return self.rng.uniform(-1, 1)

    def low(self, k):
        """White noise through a one-pole low-pass (k near 0: darker)."""
        self.lp += k * (self.white() - self.lp)
        return self.lp


def swept(dur, freq):
    """The samples of a voice whose pitch follows freq(t): (i, total, t, phase), the phase
    summed sample by sample so a moving pitch stays smooth."""
    total = n(dur)
    phase = 0.0
    for i in range(total):
        t = i / RATE
        phase += TAU * freq(t) / RATE
        yield i, total, t, phase


def saw(phase):
    return ((phase / TAU) % 1.0) * 2 - 1


def click(freq=1800, dur=0.07, seed=1):
    out, nz = [], Noise(seed)
    for i in range(n(dur)):
        t = i / RATE
        out.append((0.6 * math.sin(TAU * freq * t) + 0.25 * nz.white()) * math.exp(-t * 60))
    return out


def typing(seed=2):
    out, nz = [], Noise(seed)
    for i in range(n(0.05)):
        t = i / RATE
        out.append((0.5 * nz.low(0.6) + 0.3 * math.sin(TAU * 3200 * t)) * math.exp(-t * 120))
    return out


def punch(seed=3):
    out, nz = [], Noise(seed)
    total = n(0.28)
    for i in range(total):
        t = i / RATE
        f = 140 * math.exp(-t * 12) + 45
        body = math.sin(TAU * f * t) * math.exp(-t * 14)
        smack = nz.low(0.5) * math.exp(-t * 45)
        out.append(0.9 * body + 0.7 * smack)
    return out


def footstep(seed=4):
    out, nz = [], Noise(seed)
    for i in range(n(0.22)):
        t = i / RATE
        thud = math.sin(TAU * (70 + 40 * math.exp(-t * 30)) * t) * math.exp(-t * 22)
        out.append(0.9 * thud + 0.35 * nz.low(0.15) * math.exp(-t * 30))
    return out


def explosion(seed=5, dur=1.6):
    out, nz = [], Noise(seed)
    total = n(dur)
    rumble = Noise(seed + 100)
    for i in range(total):
        t = i / RATE
        crack = nz.white() * math.exp(-t * 18)
        boom = rumble.low(0.03 + 0.1 * math.exp(-t * 3)) * 4 * math.exp(-t * 2.2)
        sub = math.sin(TAU * (55 * math.exp(-t * 1.5) + 28) * t) * math.exp(-t * 3)
        out.append(0.5 * crack + 0.8 * boom + 0.6 * sub)
    return out


def gun(seed=6):
    out, nz = [], Noise(seed)
    for i in range(n(0.2)):
        t = i / RATE
        out.append(0.8 * nz.low(0.7) * math.exp(-t * 35) + 0.5 * math.sin(TAU * 180 * t) * math.exp(-t * 40))
    return out


def missile(seed=7, dur=0.9):
    out, nz = [], Noise(seed)
    total = n(dur)
    for i in range(total):
        t = i / RATE
        hiss = nz.low(0.25 + 0.3 * t / dur)
        whine = math.sin(TAU * (600 + 500 * t / dur) * t) * 0.15
        out.append((0.8 * hiss + whine) * env(i, total, 0.03, 0.3))
    return out


def laser(dur=0.45):
    return [0.6 * (math.sin(p) + 0.3 * math.sin(2 * p)) * env(i, total, 0.002, 0.1)
            for i, total, t, p in swept(dur, lambda t: 2400 * math.exp(-t * 7) + 220)]


def engine_hum(base=48, dur=2.0, seed=8):
    """A loop: whole periods of every partial, so it joins without a click."""
    out, nz = [], Noise(seed)
    total = n(dur)
    f0 = round(base * dur) / dur  # a whole number of cycles in the loop
    for i in range(total):
        t = i / RATE
        s = 0.0
        for h, a in ((1, 0.6), (2, 0.35), (3, 0.22), (4, 0.12), (6, 0.06)):
            s += a * math.sin(TAU * f0 * h * t + h)
        firing = 0.5 + 0.5 * math.sin(TAU * f0 * 2 * t) ** 2  # cylinders pulse
        out.append(0.7 * s * firing + 0.05 * nz.low(0.2))
    return out


def rotor(dur=2.0, seed=9):
    out, nz = [], Noise(seed)
    total = n(dur)
    blade = round(11 * dur) / dur
    for i in range(total):
        t = i / RATE
        chop = math.sin(math.pi * ((blade * t) % 1.0)) ** 8
        out.append(0.9 * nz.low(0.12) * (0.3 + 1.2 * chop) + 0.2 * math.sin(TAU * 2 * blade * 4 * t) * chop)
    return out


def jet(dur=2.0, seed=10):
    out, nz = [], Noise(seed)
    total = n(dur)
    f = round(900 * dur) / dur
    for i in range(total):
        t = i / RATE
        out.append(0.6 * nz.low(0.35) + 0.1 * math.sin(TAU * f * t))
    return out


def whoosh(dur=0.5, seed=11):
    out, nz = [], Noise(seed)
    total = n(dur)
    for i in range(total):
        k = 0.05 + 0.5 * math.sin(math.pi * i / total)
        out.append(1.2 * nz.low(k) * math.sin(math.pi * i / total))
    return out


def roar(dur=1.2, seed=12):
    nz = Noise(seed)
    pitch = lambda t: 90 + 60 * math.sin(math.pi * t / dur) + 8 * math.sin(TAU * 23 * t)
    return [(0.55 * saw(p) + 0.4 * nz.low(0.3)) * env(i, total, 0.08, 0.4) for i, total, t, p in swept(dur, pitch)]


def transform(dur=1.3):
    """Servo whirrs and clunks of parts locking."""
    out = []
    nz = Noise(13)
    for i, total, t, phase in swept(dur, lambda t: 300 + 700 * (t / dur) + 120 * math.sin(TAU * 6 * t)):
        whirr = 0.3 * math.sin(phase) * (0.6 + 0.4 * math.sin(TAU * 30 * t))
        clunk = 0.0
        for at in (0.35, 0.7, 1.05):
            if t >= at:
                clunk += math.sin(TAU * 110 * (t - at)) * math.exp(-(t - at) * 30) + nz.white() * 0.3 * math.exp(-(t - at) * 60)
        out.append((whirr + 0.7 * clunk) * env(i, total, 0.02, 0.1))
    return out


def power(dur=0.9, seed=24):
    """Charging up: a whine rising an octave and a half, then a bright burst."""
    out, nz = [], Noise(seed)
    for i, total, t, phase in swept(dur, lambda t: 220 * 2 ** (1.5 * min(1.0, t / (dur * 0.7)))):
        burst = nz.white() * math.exp(-max(0.0, t - dur * 0.7) * 12) * (t > dur * 0.7)
        out.append((0.5 * math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.4 * burst) * env(i, total, 0.05, 0.15))
    return out


def spin(dur=0.9, seed=25):
    """Three quick swishes, as of arms swung round."""
    out, nz = [], Noise(seed)
    total = n(dur)
    for i in range(total):
        t = i / RATE
        swish = math.sin(math.pi * ((t * 3.3) % 1.0)) ** 3
        out.append(1.1 * nz.low(0.08 + 0.4 * swish) * swish * env(i, total, 0.01, 0.2))
    return out


def stomp(seed=26):
    """A foot slammed down: a deep thump and the ground cracking after it."""
    out, nz = [], Noise(seed)
    total = n(0.9)
    for i in range(total):
        t = i / RATE
        thump = math.sin(TAU * (38 + 60 * math.exp(-t * 20)) * t) * math.exp(-t * 6)
        crack = nz.low(0.4) * math.exp(-t * 9) * (0.5 + 0.5 * math.sin(TAU * 13 * t) ** 2)
        out.append(1.0 * thump + 0.5 * crack)
    return out


def tornado(dur=2.0, seed=27):
    """A loop of wind whirling: noise swept up and down twice a second."""
    out, nz = [], Noise(seed)
    total = n(dur)
    for i in range(total):
        t = i / RATE
        k = 0.06 + 0.1 * (0.5 + 0.5 * math.sin(TAU * 2 * t / dur * 2))
        out.append(1.4 * nz.low(k) * (0.7 + 0.3 * math.sin(TAU * 4 * t / dur)))
    fade = n(0.08)
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + out[total - fade + i] * (1 - w)
    return out[: total - fade]


def trumpet(dur=1.1, seed=28):
    """An elephant's call: a bright buzz that rises and wavers."""
    nz = Noise(seed)
    pitch = lambda t: 380 + 260 * math.sin(math.pi * t / dur) + 25 * math.sin(TAU * 7 * t)
    return [(0.6 * saw(p) + 0.3 * math.sin(p * 2) + 0.1 * nz.white()) * env(i, total, 0.06, 0.35)
            for i, total, t, p in swept(dur, pitch)]


def neigh(dur=1.0):
    """A horse's call: a high voice shaken fast and falling."""
    pitch = lambda t: (900 - 450 * t / dur) * (1 + 0.08 * math.sin(TAU * 18 * t))
    return [(0.6 * math.sin(p) + 0.25 * math.sin(3 * p)) * env(i, total, 0.04, 0.4) for i, total, t, p in swept(dur, pitch)]


def fire_breath(dur=1.2, seed=29):
    out, nz = [], Noise(seed)
    total = n(dur)
    for i in range(total):
        t = i / RATE
        out.append((1.2 * nz.low(0.15) + 0.3 * nz.low(0.6) * math.sin(TAU * 9 * t) ** 2) * env(i, total, 0.08, 0.4))
    return out


def machine_gun(shots=10, dur=0.6, seed=30):
    """A loop of rapid shots, evenly spaced so it repeats without a gap."""
    buf = [0.0] * n(dur)
    for k in range(shots):
        shot = gun(seed + k)
        part = shot[: n(dur / shots)]
        mix_into(buf, part, k * dur / shots)
    return buf[: n(dur)]


def wings(dur=1.2, seed=54):
    """Great wings beating: a low whoomph twice a second, as a loop."""
    out, nz = [], Noise(seed)
    total = n(dur)
    for i in range(total):
        t = i / RATE
        beat = math.sin(math.pi * ((t * 2 / dur * 1.2) % 1.0)) ** 4
        out.append(1.3 * nz.low(0.04 + 0.08 * beat) * (0.15 + beat))
    return out


def coins():
    out = []
    total = n(0.55)
    for i in range(total):
        t = i / RATE
        s = 0.0
        for f, at in ((1318.5, 0.0), (1975.5, 0.08), (2637.0, 0.16)):
            if t >= at:
                s += 0.35 * math.sin(TAU * f * (t - at)) * math.exp(-(t - at) * 9)
        out.append(s)
    return out


def note(freq, dur, vol=0.3, shape="soft"):
    total = n(dur)
    out = []
    for i in range(total):
        t = i / RATE
        s = math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 2 * freq * t) + 0.1 * math.sin(TAU * 3 * freq * t)
        out.append(vol * s * env(i, total, 0.01, dur * (0.6 if shape == "soft" else 0.3)))
    return out


def mix_into(buf, part, at):
    start = n(at)
    if len(buf) < start + len(part):
        buf.extend([0.0] * (start + len(part) - len(buf)))
    for i, v in enumerate(part):
        buf[start + i] += v


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def jingle(notes, step):
    buf = []
    for k, m in enumerate(notes):
        if m is None:
            continue
        for mm in (m if isinstance(m, tuple) else (m,)):
            mix_into(buf, note(midi(mm), step * (3 if k == len(notes) - 1 else 1.4), 0.25), k * step)
    return buf


def music(bars=8, bpm=112):
    """A short loop: bass, chords and a lead over A minor - F - C - G."""
    beat = 60 / bpm
    total = n(bars * 4 * beat)
    buf = [0.0] * total
    prog = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]
    lead = [76, 74, 72, 71, 72, 74, 76, 79, 77, 76, 74, 72, 71, 72, 74, 71]
    kick = [math.sin(TAU * (50 + 90 * math.exp(-i / RATE * 25)) * i / RATE) * math.exp(-i / RATE * 9) for i in range(n(0.3))]
    nz = Noise(14)
    hat = [nz.white() * math.exp(-i / RATE * 80) * 0.25 for i in range(n(0.06))]
    for bar in range(bars):
        chord = prog[bar % 4]
        t0 = bar * 4 * beat
        for b in range(4):
            mix_into(buf, [0.35 * v for v in note(midi(chord[0] - 12), beat * 0.9, 1.0, "pluck")], t0 + b * beat)
            mix_into(buf, [0.7 * v for v in kick], t0 + b * beat)
            mix_into(buf, hat, t0 + b * beat + beat / 2)
        for m in chord:
            mix_into(buf, note(midi(m), 4 * beat * 0.95, 0.08), t0)
        for k in range(2):
            m = lead[(bar * 2 + k) % len(lead)]
            mix_into(buf, note(midi(m), beat * 1.8, 0.16, "pluck"), t0 + k * 2 * beat)
    return buf[:total]


def ambience(dur=4.0, seed=15):
    out, nz, far = [], Noise(seed), Noise(seed + 1)
    total = n(dur)
    for i in range(total):
        t = i / RATE
        # Traffic far away: dark noise that swells; fades in and out at the ends to loop.
        swell = 0.6 + 0.4 * math.sin(TAU * t / dur) ** 2
        out.append(0.6 * nz.low(0.02) * 3 * swell + 0.1 * far.low(0.3))
    fade = n(0.1)
    for i in range(fade):
        k = i / fade
        out[i] = out[i] * k + out[-fade + i] * (1 - k)
    return out[: total - fade]


# Vowel formants (Hz) of a voice: enough to hear syllables and a cheering tone.
FORMANTS = {"a": (800, 1150, 2900), "e": (500, 1750, 2500), "o": (500, 850, 2600), "u": (350, 900, 2400),
            "i": (300, 2300, 3000), "ah": (700, 1220, 2600)}


def voice(syllables, pitch=150, seed=16):
    """A synthetic announcer: a buzzing glottal source through three resonators per vowel,
    one syllable after another, the pitch rising for excitement."""
    nz = Noise(seed)
    out = []
    for k, (vowel, length) in enumerate(syllables):
        total = n(length)
        f1, f2, f3 = FORMANTS[vowel]
        states = [[0.0, 0.0] for _ in range(3)]
        coeffs = []
        for f, bw in ((f1, 80), (f2, 90), (f3, 120)):
            r = math.exp(-math.pi * bw / RATE)
            coeffs.append((2 * r * math.cos(TAU * f / RATE), -r * r))
        phase = 0.0
        for i in range(total):
            t = i / RATE
            f0 = pitch * (1 + 0.25 * (k / max(1, len(syllables) - 1))) * (1 + 0.04 * math.sin(TAU * 5 * t))
            phase += f0 / RATE
            src = (1.0 if phase % 1.0 < 0.08 else 0.0) + 0.02 * nz.white()
            s = 0.0
            for (a1, a2), st, g in zip(coeffs, states, (1.0, 0.6, 0.3)):
                y = src + a1 * st[0] + a2 * st[1]
                st[1], st[0] = st[0], y
                s += g * y
            out.append(0.04 * s * env(i, total, 0.02, length * 0.4))
        out.extend([0.0] * n(0.03))
    return out


def normalise(buf, peak=0.85):
    m = max(1e-9, max(abs(v) for v in buf))
    return [v * peak / m for v in buf]


def write(folder, name, buf):
    buf = normalise(buf)
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in buf))
    return round(len(buf) / RATE, 3)


CLIPS = {
    "Click": lambda: click(),
    "CardClick": lambda: click(1100, 0.1, 17),
    "Typing": typing,
    "CounterTick": lambda: click(2600, 0.04, 23),
    "Punch": punch,
    "Kick": lambda: punch(18),
    "Footstep": footstep,
    "Explosion": explosion,
    "SmallExplosion": lambda: explosion(19, 0.8),
    "Gun": gun,
    "Missile": missile,
    "Laser": laser,
    "EngineHum": engine_hum,
    "TruckEngine": lambda: engine_hum(34, 2.0, 20),
    "BikeEngine": lambda: engine_hum(75, 2.0, 21),
    "TrainEngine": lambda: engine_hum(28, 2.0, 22),
    "Rotor": rotor,
    "JetEngine": jet,
    "Whoosh": whoosh,
    "Roar": roar,
    "Transform": transform,
    "RobotPower": power,
    "dragon_wings": wings,
    "dragon_roar": lambda: roar(1.8, 48),
    "dragon_step": lambda: [v for v in footstep(49)] + [0.0] * n(0.1),
    "heli_engine": lambda: rotor(2.0, 50),
    "jet_engine": lambda: jet(2.0, 51),
    "train_idle": lambda: engine_hum(30, 2.0, 52),
    "train_jets": lambda: jet(2.0, 53),
    "WolfBite": lambda: punch(46)[: n(0.12)] + roar(0.35, 47),
    "StepSoft": lambda: [0.5 * v for v in footstep(43)][: n(0.16)],
    "TankBlast": lambda: explosion(44, 1.4),
    "TowerBlast": lambda: explosion(45, 1.8),
    "StepHeavy": lambda: [v for v in footstep(41)] + [0.0] * n(0.05),
    "CityCarEngine": lambda: engine_hum(62, 2.0, 42),
    "DragonStep": lambda: [v for v in footstep(31)] + [0.0] * n(0.1),
    "ElephantAttack": lambda: trumpet(0.8, 32),
    "ElephantRoar": lambda: trumpet(1.4, 33),
    "HorseAttack": lambda: punch(34),
    "HorseRoar": neigh,
    "LionAttack": lambda: whoosh(0.35, 35) + roar(0.5, 36),
    "LionRoar": lambda: roar(1.6, 37),
    "RideDragonAttack": fire_breath,
    "RideDragonRoar": lambda: roar(1.8, 38),
    "MachineGun": machine_gun,
    "RocketLaunch": lambda: missile(39, 1.0),
    "RocketBlast": lambda: explosion(40, 1.2),
    "RobotSpin": spin,
    "RobotStomp": stomp,
    "RobotTornado": tornado,
    "CashCollect": coins,
    "LevelComplete": lambda: jingle([72, 76, 79, (72, 76, 79, 84)], 0.22),
    "LevelFailed": lambda: jingle([67, 66, 65, (55, 58, 62)], 0.3),
    "MenuMusic": lambda: music(4, 112),
    "GameMusic": lambda: music(4, 132),
    "CityAmbience": ambience,
    "VoiceAwesome": lambda: voice([("a", 0.22), ("u", 0.3)]),
    "VoiceGreat": lambda: voice([("e", 0.42)], 160),
    "VoiceLevelUp": lambda: voice([("e", 0.16), ("u", 0.14), ("ah", 0.3)], 140),
    "VoiceUnstoppable": lambda: voice([("ah", 0.14), ("o", 0.18), ("u", 0.12), ("u", 0.22)], 150),
}


# A clip the data names that has no sound of its own above gets one of its kind, told by its name.
KINDS = [
    (("step", "walk", "foot"), lambda k: footstep(k)),
    (("roar", "growl", "call"), lambda k: roar(1.4, k)),
    (("breath", "fire", "flame"), lambda k: fire_breath(1.2, k)),
    (("wing", "flap"), lambda k: wings(1.2, k)),
    (("engine", "idle", "motor", "hum"), lambda k: engine_hum(40 + k % 40, 2.0, k)),
    (("jet", "thrust"), lambda k: jet(2.0, k)),
    (("rotor", "heli"), lambda k: rotor(2.0, k)),
    (("blast", "explo", "boom"), lambda k: explosion(k, 1.4)),
    (("gun", "shot", "fire"), lambda k: gun(k)),
    (("missile", "rocket", "launch"), lambda k: missile(k, 0.9)),
    (("laser", "beam"), lambda k: laser()),
    (("punch", "hit", "kick", "bite", "attack", "smash", "stomp"), lambda k: punch(k)),
    (("whoosh", "swing", "spin", "dash"), lambda k: whoosh(0.5, k)),
    (("coin", "cash", "pickup"), lambda k: coins()),
    (("transform", "morph"), lambda k: transform()),
    (("voice", "cheer"), lambda k: voice([("a", 0.2), ("e", 0.3)], 150, k)),
    (("music",), lambda k: music(4, 120)),
]


def named_in_data(data):
    """Clip names the scenes and templates use: values of clip and sound fields, and
    {"name", "length"} records."""
    names = set()

    def add(v):
        if isinstance(v, str) and v and v[0] not in "#/." and " " not in v:
            names.add(v)
        elif isinstance(v, dict) and isinstance(v.get("name"), str) and set(v) <= {"name", "length"}:
            names.add(v["name"])

    def walk(o):
        if isinstance(o, dict):
            if o.get("type") == "Animator":
                return  # its states name animation clips, not sounds
            if set(o) == {"name", "length"} and isinstance(o["name"], str):
                names.add(o["name"])
            for k, v in o.items():
                if any(w in k.lower() for w in ("clip", "sound")):
                    for x in (v if isinstance(v, list) else [v]):
                        add(x)
                walk(v)
        elif isinstance(o, list):
            for x in o:
                walk(x)

    for sub in ("scenes", "templates"):
        for root, _, files in os.walk(os.path.join(data, sub)):
            for f in files:
                if f.endswith(".json"):
                    with open(os.path.join(root, f)) as fh:
                        walk(json.load(fh))
    return names


def of_its_kind(name):
    low = name.lower()
    seed = sum(ord(c) for c in name)
    for words, make in KINDS:
        if any(w in low for w in words):
            return lambda: make(seed)
    return lambda: click(900 + seed % 1500, 0.1, seed)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    folder = os.path.join(data, "audio")
    os.makedirs(folder, exist_ok=True)
    clips = dict(CLIPS)
    for name in sorted(named_in_data(data) - set(clips)):
        clips[name] = of_its_kind(name)
    lengths = {name: write(folder, name, make()) for name, make in clips.items()}
    with open(os.path.join(folder, "clips.json"), "w") as f:
        f.write('{ "clips": {\n')
        f.write(",\n".join(f'  "{k}": {v}' for k, v in lengths.items()))
        f.write("\n} }\n")


if __name__ == "__main__":
    main()
