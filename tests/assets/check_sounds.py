#!/usr/bin/env python3
"""Listens to the built sounds: every praise line must be understood by a speech
recogniser, every loop must join without a gap, a dip or a click, and the sounds must be in
balance: the praises and the title's calls as loud as one another, every effect quieter.

  check_sounds.py ASSET_DIR [MIXER_DECODE]   check the built sounds; MIXER_DECODE (the
                                            tests' SDL_mixer decoder) also checks the
                                            loops as the window plays them
  check_sounds.py --self-test               check that the seam check catches a gap and
                                            a click, and the balance check a voice or an
                                            effect out of balance

A loop is checked as decoded: a gap the encoder leaves, or a decoder keeps, is heard.
Loudness is ITU-R BS.1770's, by ffmpeg's ebur128 meter (assets/sounds/loudness.py).
"""

import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "assets", "tools"))
sys.path.insert(0, os.path.join(ROOT, "assets", "sounds"))

import listen  # noqa: E402
import loudness  # noqa: E402

# The ends of a steady loop: the same level on both sides of the join...
STEADY_DB = 3.0
# ...and for any loop, neither end far below the whole: a gap or a fade.
GAP_DB = 20.0
# The step across the join not much bigger than the big steps inside (their 99.9th
# percentile): a smooth wave's join is one of its steps, a click is many times more.
JUMP = 1.5


# The praises and the title's calls within this of one another, over their whole...
VOICES_WITHIN_LU = 1.0
# ...and every effect's loudest 400 ms at least this under the quietest of them.
EFFECTS_UNDER_LU = 3.0


def balance_problems(asset_dir, voices, effects):
    """voices, effects: file names in asset_dir."""
    levels = {name: loudness.measure(os.path.join(asset_dir, name)) for name in voices + effects}
    print("loudness (LUFS, ITU-R BS.1770): whole, loudest 400 ms, true peak (dBFS):")
    for name in voices + effects:
        m = levels[name]
        print("  %-5s %-26s %6.1f %6.1f %6.1f" % ("voice" if name in voices else "fx", name,
                                                  m["whole"], m["loudest"], m["peak"]))
    quiet = min(voices, key=lambda v: levels[v]["whole"])
    loud = max(voices, key=lambda v: levels[v]["whole"])
    floor = levels[quiet]["whole"]
    bad = []
    if levels[loud]["whole"] - floor > VOICES_WITHIN_LU:
        bad.append("the voices spread over %.1f LU: %s at %.1f LUFS, %s at %.1f" % (
            levels[loud]["whole"] - floor, loud, levels[loud]["whole"], quiet, floor))
    for name in effects:
        under = floor - levels[name]["loudest"]
        if under < EFFECTS_UNDER_LU:
            bad.append("%s: its loudest 400 ms at %.1f LUFS, only %.1f LU under the quietest "
                       "voice (%s at %.1f)" % (name, levels[name]["loudest"], under, quiet, floor))
    return bad


def loop_problems(name, samples, rate, steady):
    s = listen.seam(samples, rate)
    whole = listen.db(samples)
    print("  %-26s %6d Hz  first 20 ms %6.1f dB, last %6.1f dB, whole %6.1f dB; "
          "jump at the join %5d (%.2f of the inside steps)"
          % (name, rate, s["head_db"], s["tail_db"], whole, s["jump"], s["jump_ratio"]))
    bad = []
    for end in ("head", "tail"):
        if s[end + "_db"] < whole - GAP_DB:
            bad.append("%s: its %s 20 ms are %.0f dB below the whole: a gap at the join"
                       % (name, "first" if end == "head" else "last", whole - s[end + "_db"]))
    if steady and abs(s["head_db"] - s["tail_db"]) > STEADY_DB:
        bad.append("%s: the level jumps %.1f dB at the join" % (
            name, abs(s["head_db"] - s["tail_db"])))
    if s["jump_ratio"] > JUMP:
        bad.append("%s: a click at the join (a step of %d, %.1f times the inside steps)"
                   % (name, s["jump"], s["jump_ratio"]))
    return bad


def check_loops(asset_dir, loops, tmp, mixer=None):
    """loops: (name, steady) pairs."""
    bad = []
    print("loops, decoded by mpg123 (gapless, as SDL_mixer and the browser decode):")
    for name, steady in loops:
        wav = os.path.join(tmp, name + ".wav")
        listen.decode(os.path.join(asset_dir, name), wav)
        bad += loop_problems(name, *listen.read_wav(wav), steady)
    effects = [name for name, steady in loops if steady]
    if mixer and effects:
        print("cleaning loops, as SDL_mixer plays them in the window:")
        args = []
        for name in effects:
            args += [os.path.join(asset_dir, name), os.path.join(tmp, name + ".mixer.wav")]
        listen.run([mixer] + args)
        for name in effects:
            bad += loop_problems(name, *listen.read_wav(os.path.join(tmp, name + ".mixer.wav")),
                                 True)
    return bad


def check_praises(asset_dir, praises, tmp):
    """praises: (file name, line) pairs."""
    wavs = []
    for i, (name, _) in enumerate(praises):
        wavs.append(os.path.join(tmp, "praise%d.wav" % i))
        listen.decode(os.path.join(asset_dir, name), wavs[-1])
    heard = listen.words_heard(wavs, tmp)
    print("praises, as the recogniser hears them:")
    bad = []
    for (name, line), words in zip(praises, heard):
        ok = listen.understood(line, words)
        print("  %-3s %-16s %-16s heard: %s" % ("ok" if ok else "--", name, line, " ".join(words)))
        if not ok:
            bad.append('%s: "%s" heard as "%s"' % (name, line, " ".join(words)))
    # the check must not pass everything: no file may also pass as another line
    for i, ((name, _), words) in enumerate(zip(praises, heard)):
        for j, (_, other) in enumerate(praises):
            if i != j and listen.understood(other, words):
                bad.append('%s: heard as "%s" too: the check is no judge' % (name, other))
    return bad


def game_sounds():
    """(praises, loops, voices, effects) of the asset build."""
    import build
    build.load()
    import effects
    import registry
    praises = [("ExpVacNo%d.mp3" % i, line) for i, line in enumerate(effects.PRAISES, 1)]
    loops = [(s.name, s.group == "loops") for s in registry.SOUNDS.values()
             if s.group in ("loops", "music")]
    # The music plays under everything at its own volume: it is not weighed.
    voices = sorted(s.name for s in registry.SOUNDS.values() if s.group == "voices")
    fx = sorted(s.name for s in registry.SOUNDS.values() if s.group in ("sfx", "loops"))
    return praises, sorted(loops), voices, fx


def self_test():
    """A loop with a gap (an MP3 without gapless info, faded in), a loop with a click
    (a tone cut off mid-wave) and a seamless one: only the last may pass."""
    with tempfile.TemporaryDirectory() as tmp:
        def make(name, *sox_args, lame_args=("--cbr", "-b", "64")):
            wav = os.path.join(tmp, name + ".wav")
            listen.run(["sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth",
                        *sox_args])
            listen.run(["lame", "--quiet", "-m", "m", *lame_args, wav,
                        os.path.join(tmp, name)])
        make("Gap.mp3", "1", "pinknoise", "fade", "q", "0.05", lame_args=("--cbr", "-b", "48",
                                                                          "-t"))
        make("Click.mp3", "1.0123", "sine", "300", "vol", "0.5")
        make("Good.mp3", "1", "sine", "300", "vol", "0.5")
        out = os.path.join(tmp, "out")
        os.makedirs(out)
        bad = check_loops(tmp, [("Gap.mp3", True), ("Click.mp3", False), ("Good.mp3", True)],
                          out)
    wrong = []
    for name, what in (("Gap.mp3", "a gap"), ("Click.mp3", "a click")):
        if not any(b.startswith(name) and what in b for b in bad):
            wrong.append("not reported: %s with %s" % (name, what))
    wrong += ["reported though seamless: " + b for b in bad if b.startswith("Good.mp3")]
    return wrong + balance_self_test()


def balance_self_test():
    """Two voices 6 dB apart and an effect as loud as them must be reported; voices of one
    level and a quiet effect, short as a tap, must not."""
    with tempfile.TemporaryDirectory() as tmp:
        def make(name, seconds, vol):
            wav = os.path.join(tmp, name + ".wav")
            listen.run(["sox", "-R", "-n", "-r", "22050", "-c", "1", "-b", "16", wav, "synth",
                        str(seconds), "pinknoise", "vol", str(vol)])
            listen.run(["lame", "--quiet", "-m", "m", "--cbr", "-b", "48", wav,
                        os.path.join(tmp, name)])
        for name, seconds, vol in (("Voice.mp3", 1.2, 0.2), ("Same.mp3", 1.2, 0.2),
                                   ("Quieter.mp3", 1.2, 0.1), ("Loud.mp3", 0.3, 0.2),
                                   ("Tap.mp3", 0.1, 0.05)):
            make(name, seconds, vol)
        spread = balance_problems(tmp, ["Voice.mp3", "Quieter.mp3"], ["Tap.mp3"])
        level = balance_problems(tmp, ["Voice.mp3", "Same.mp3"], ["Loud.mp3", "Tap.mp3"])
    wrong = []
    if not any("voices spread" in b for b in spread):
        wrong.append("not reported: two voices 6 dB apart")
    if not any(b.startswith("Loud.mp3") for b in level):
        wrong.append("not reported: an effect as loud as the voices")
    wrong += ["reported though in balance: " + b for b in spread + level
              if b.startswith("Tap.mp3") or (b in level and "voices spread" in b)]
    return wrong


def main(argv):
    if argv[1:] == ["--self-test"]:
        wrong = self_test()
        for w in wrong:
            print(w)
        return 1 if wrong else 0
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    asset_dir = argv[1]
    mixer = argv[2] if len(argv) == 3 else None
    praises, loops, voices, fx = game_sounds()
    with tempfile.TemporaryDirectory() as tmp:
        bad = check_praises(asset_dir, praises, tmp) + check_loops(asset_dir, loops, tmp, mixer)
    bad += balance_problems(asset_dir, voices, fx)
    for b in bad:
        print(b)
    print("%d praises, %d loops and the balance of %d sounds checked, %d problems" % (
        len(praises), len(loops), len(voices) + len(fx), len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
