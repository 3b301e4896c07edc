#!/usr/bin/env python3
"""The listening test behind the choice of the game's voice: every Debian voice at hand
says every praise line, goes through the same level and MP3 encoding as the shipped
files, and is judged by the recogniser (words heard) and by figures of how bright and
lively it sounds (median pitch, pitch spread in semitones, spectral centroid).

  voice_trial.py [--all]   the candidates as they come, then the chosen voice with the
                           steps of the build; --all also tries other settings of them

Not part of the test run: it takes about a minute. Same output every run.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "assets", "sounds"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "assets", "tools"))

import listen  # noqa: E402
import lib_sound  # noqa: E402
from effects import PRAISES as LINES  # noqa: E402


def festival(voice):
    return lambda text, out: subprocess.run(
        ["text2wave", "-eval", "(voice_%s)" % voice, "-o", out], input=text.encode(),
        check=True, stdout=subprocess.DEVNULL)


def flite(voice):
    return lambda text, out: subprocess.run(["flite", "-voice", voice, "-t", text, "-o", out],
                                            check=True)


def espeak(voice, speed, pitch):
    return lambda text, out: subprocess.run(
        ["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", out, text],
        check=True)


def sox_raised(make, cents):
    """A plain pitch raise (sox): formants go up with it."""
    def raised(text, out):
        make(text, out + ".plain.wav")
        subprocess.run(["sox", "-R", out + ".plain.wav", out, "pitch", str(cents)], check=True)
    return raised


# (name, maker); the name starts with the program. espeak-ng and flite are not needed by
# the build: apt-get install espeak-ng flite to hear them too.
CANDIDATES = [
    ("espeak-ng en-us+f4 (the voice before)", espeak("en-us+f4", 145, 78)),
    ("festival cmu_us_slt_arctic_hts", festival("cmu_us_slt_arctic_hts")),
    ("festival kal_diphone", festival("kal_diphone")),
    ("flite slt", flite("slt")),
    ("flite rms", flite("rms")),
    ("flite awb", flite("awb")),
    ("flite kal16", flite("kal16")),
]

# settings of the build's voice steps (semitones up, tempo, EQ); the first is the build's
BUILD = (lib_sound.VOICE_PITCH, lib_sound.VOICE_TEMPO, lib_sound.VOICE_EQ)
MORE = [(0, 0.95, lib_sound.VOICE_EQ), (2, 0.95, lib_sound.VOICE_EQ),
        (4, 0.95, lib_sound.VOICE_EQ), (3, 1.0, lib_sound.VOICE_EQ), (3, 0.95, [])]
MORE_CANDIDATES = [("festival cmu_us_slt_arctic_hts, sox pitch +300 cents",
                    sox_raised(festival("cmu_us_slt_arctic_hts"), 300))]


def run_steps(steps, tmp):
    for step in steps:
        subprocess.run([a.replace("{tmp}", tmp) for a in step], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def shipped(make, text, tmp, tag):
    """The line as the game would get it: made, levelled, MP3, decoded."""
    raw, lev, mp3, back = (os.path.join(tmp, tag + s) for s in
                           ("raw.wav", "lev.wav", ".mp3", "back.wav"))
    make(text, raw)
    subprocess.run(["sox", "-R", raw, "-r", lib_sound.RATE, "-c", "1", "-b", "16", lev, "gain",
                    "-n", "-2"], check=True)
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", "48", lev, mp3],
                   check=True)
    listen.decode(mp3, back)
    return back


def build_voice(pitch, tempo, eq):
    def make(text, out):
        with tempfile.TemporaryDirectory() as tmp:
            run_steps(lib_sound.speak("v.wav", text, pitch, tempo, eq) +
                      [lib_sound.effect("v.wav", "p.wav", "pad", "0.03", "0.1")], tmp)
            os.replace(os.path.join(tmp, "p.wav"), out)
    return make


def trial(name, make, tmp):
    trial.count = getattr(trial, "count", 0) + 1
    tag = "t%d" % trial.count
    wavs = [shipped(make, line, tmp, "%s_%d" % (tag, i)) for i, line in enumerate(LINES)]
    heard = listen.words_heard(wavs, tmp)
    f0, cents, spreads = [], [], []
    for w in wavs:
        x, rate = listen.read_wav(w)
        track = listen.pitch_track(x, rate)
        f0 += track
        if len(track) > 3:
            t = sorted(track)
            spreads.append(12 * math.log2(t[int(len(t) * 0.9)] / t[int(len(t) * 0.1)]))
        cents.append(listen.centroid(x, rate))
    ok = sum(listen.understood(line, h) for line, h in zip(LINES, heard))
    print("\n%s: %d of 6 understood; median pitch %.0f Hz, pitch spread %.1f semitones, "
          "centroid %.0f Hz" % (name, ok, listen.median(f0), listen.median(spreads),
                                listen.median(cents)))
    for line, h in zip(LINES, heard):
        print("  %-3s %-16s heard: %s" % ("ok" if listen.understood(line, h) else "--", line,
                                          " ".join(h)), flush=True)


def main(argv):
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in CANDIDATES + (MORE_CANDIDATES if "--all" in argv else []):
            program = name.split()[0]
            if shutil.which(program):
                trial(name, make, tmp)
            else:
                print("\n%s: %s is not installed" % (name, program))
        for pitch, tempo, eq in [BUILD] + (MORE if "--all" in argv else []):
            trial("%s, %+d semitones, tempo %g, EQ %s" % (lib_sound.VOICE, pitch, tempo,
                                                        " ".join(eq) or "none"),
                  build_voice(pitch, tempo, eq), tmp)


if __name__ == "__main__":
    main(sys.argv)
